#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/ads_manager.hpp"
#include "ads/analytics_manager.hpp"
#include "backends/analytics/file_analytics_client.hpp"
#include "backends/render/draw_list.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;
using tarnvelt::test::GameHarness;

// The main thread's part of recording an event: the client queues it and returns; its worker
// writes the line. The queue is drained outside the timing every 1000 events.
void BM_SendEventOnTheMainThread(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("tarnvelt-bench-analytics-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    backends::FileAnalyticsClient client(dir);
    GameHarness game(GameHarness::kSeed, tarnvelt::AdNetworkChoice::Off, &client);
    game.Start();
    game.Step(3);
    client.Flush();
    auto& analytics = *game.World().Find("AnalyticsManager")->GetComponent<tarnvelt::AnalyticsManager>();
    int sent = 0;
    for (auto _ : state) {
      analytics.SendEvent("Level ended");
      if (++sent % 1000 == 0) {
        state.PauseTiming();
        client.Flush();
        state.ResumeTiming();
      }
    }
    client.Flush();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SendEventOnTheMainThread)->Iterations(20000);

// A house card on screen that holds still: the frames that would be drawn (the signature
// changed) out of 600, and what deciding that costs per frame.
void BM_StillHouseCard(benchmark::State& state) {
  GameHarness game(GameHarness::kSeed, tarnvelt::AdNetworkChoice::House);
  game.SetNormalPlay();
  game.Start();
  game.StepSeconds(1.5);
  tarnvelt::AdsManager::adsManager->ShowInterstitialAd();
  game.StepSeconds(1.0);
  backends::DrawList list;
  list.Build(game.World());
  std::uint64_t last = list.Signature();
  int drawn = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 600; ++frame) {
      game.Step();
      list.Build(game.World());
      if (list.Signature() != last) ++drawn;
      last = list.Signature();
    }
  }
  state.counters["drawn_per_600_frames"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StillHouseCard)->Unit(benchmark::kMillisecond);

}  // namespace

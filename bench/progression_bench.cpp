#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "support/boards.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace {

using tarnvelt::AppConstant;
using tarnvelt::test::GameHarness;

// A whole lowest-tile removal: the merge to 2048, the three stages closed as soon as they
// show, the shakes and replacements, until the board takes input again.
void BM_LowestTileRemoval(benchmark::State& state) {
  double seconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    GameHarness game;
    game.SaveGame(tarnvelt::test::ColumnsBoard({{1024, 1024, 2, 4, 2, 8, 2, 16}}), "0");
    game.Start();
    game.Step(20);
    game.Drag({0, 1});
    auto begin = std::chrono::steady_clock::now();
    std::int64_t first = game.World().FrameCount();
    for (int stage = 0; stage < 3; ++stage) {
      while (!game.World().Find("Canvas/RemoveTilePanel")->ActiveInHierarchy() || game.Grid().panelCount != stage + 1) {
        game.Step();
      }
      game.World().Find("Canvas/RemoveTilePanel/CloseBtn")->GetComponent<engine::Button>()->Click();
    }
    while (AppConstant::isUiActive || AppConstant::isAdRemoveBlockPanel) game.Step();
    game.StepSeconds(0.2);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    frames += game.World().FrameCount() - first;
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_LowestTileRemoval)->UseManualTime()->Unit(benchmark::kMillisecond);

// Continues a lost game with the hammer on the lowest tile; false when coins do not last.
bool ContinueWithHammer(GameHarness& game) {
  game.StepSeconds(3.0);  // the end sequence before the game-over panel
  engine::PreferenceStore& prefs = game.Prefs();
  if (prefs.GetInt(AppConstant::gameCoinsCount) < prefs.GetInt(AppConstant::smashValue)) return false;
  game.Click("GameOverPanel/UseHamerPower");
  game.StepSeconds(1.0);
  game.Click("RewardPanel/CoinBtn");
  game.StepSeconds(1.0);
  int lowest = 0;
  for (int x = 1; x < tarnvelt::GridHolder::kTileCount; ++x) {
    if (game.TileValue(x) < game.TileValue(lowest)) lowest = x;
  }
  game.Tap(lowest);
  game.StepSeconds(2.5);
  return true;
}

// 500 moves of the bot with milestones on (long enough for lost games): it closes every milestone panel, continues a
// lost game with the hammer while coins last, and restarts otherwise.
void BM_BotGameWithMilestones(benchmark::State& state) {
  double gameSeconds = 0;
  double realSeconds = 0;
  int milestones = 0;
  int hammers = 0;
  const auto continueWithHammer = [&hammers](GameHarness& game) {
    const bool continued = ContinueWithHammer(game);
    hammers += continued ? 1 : 0;
    return continued;
  };
  for (auto _ : state) {
    tarnvelt::test::BotGame bot;
    engine::PreferenceStore& prefs = bot.Game().Prefs();
    for (int move = 0; move < 500; ++move) {
      const int before = prefs.GetInt(AppConstant::minValuePowCnt);
      bot.Move(continueWithHammer);
      milestones += prefs.GetInt(AppConstant::minValuePowCnt) > before;
    }
    realSeconds += bot.RealSeconds();
    gameSeconds += bot.GameSeconds();
  }
  state.counters["x_real_time"] = gameSeconds / realSeconds;
  state.counters["removals"] = static_cast<double>(milestones) / static_cast<double>(state.iterations());
  state.counters["hammers"] = static_cast<double>(hammers) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotGameWithMilestones)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

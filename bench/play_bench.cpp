#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace {

using tarnvelt::GridHolder;
using tarnvelt::test::GameHarness;

std::vector<engine::BigInteger> ColumnBoard(const std::vector<int>& column0) {
  std::vector<engine::BigInteger> values;
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    values.emplace_back(x < 8 ? column0[static_cast<std::size_t>(x)] : ((x / 8 + x % 8) % 2 ? 4 : 8));
  }
  return values;
}

// The frames of a five-tile merge, from the release to the settled board; the time reported
// is for all 45 frames, the counter per frame.
void BM_FiveTileMergeFrames(benchmark::State& state) {
  double seconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    GameHarness game;
    game.SaveGame(ColumnBoard({2, 2, 4, 8, 16, 256, 512, 1024}), "0");
    game.Start();
    game.Step(20);
    game.PressTile(0);
    game.Step(2);
    for (int slot : {1, 2, 3, 4}) {
      game.MoveToTile(slot);
      game.Step(2);
    }
    game.Release();
    auto begin = std::chrono::steady_clock::now();
    game.Step(45);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    frames += 45;
  }
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_FiveTileMergeFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CheckEndgame(benchmark::State& state) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step(20);
  for (auto _ : state) benchmark::DoNotOptimize(game.Grid().CheckEndgame());
}
BENCHMARK(BM_CheckEndgame);

// 200 moves of a greedy bot, restarting after each game over; reports game time simulated
// per second of real time.
void BM_BotGame200Moves(benchmark::State& state) {
  double gameSeconds = 0;
  double realSeconds = 0;
  for (auto _ : state) {
    tarnvelt::test::BotGame bot;
    for (int move = 0; move < 200; ++move) bot.Move();
    realSeconds += bot.RealSeconds();
    gameSeconds += bot.GameSeconds();
  }
  state.counters["x_real_time"] = gameSeconds / realSeconds;
}
BENCHMARK(BM_BotGame200Moves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

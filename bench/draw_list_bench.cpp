#include <benchmark/benchmark.h>

#include "backends/render/draw_list.hpp"
#include "support/game_harness.hpp"

namespace {

using tarnvelt::test::GameHarness;

// What a still frame of the desktop game costs before it decides there is nothing to draw:
// the whole visible scene walked into a draw list and its signature.
void BM_DrawListOfTheGameScreen(benchmark::State& state) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step(120);
  backends::DrawList list;
  for (auto _ : state) {
    list.Build(game.World());
    benchmark::DoNotOptimize(list.Signature());
  }
  state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_DrawListOfTheGameScreen);

}  // namespace

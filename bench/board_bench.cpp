#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backends/store/sqlite_preference_store.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;
using tarnvelt::test::GameHarness;

// One frame of a settled board in normal play: nothing moves, nothing is due.
void BM_IdleBoardFrame(benchmark::State& state) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step(120);
  for (auto _ : state) game.Step();
}
BENCHMARK(BM_IdleBoardFrame);

// The main thread's part of a board save: join 40 values, one committed set, a flush that
// hands durability to the store's worker.
void BM_SaveDataWithFlush(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("tarnvelt-board-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto store = backends::SqlitePreferenceStore::Open(dir / "prefs.db");
    if (!store) return state.SkipWithError("cannot open the store");
    GameHarness game(*store);
    game.SetNormalPlay();
    game.Start();
    game.Step(120);
    // A different board each time, so every save really writes.
    engine::BigInteger& first = game.Grid().tiles[0]->num;
    for (auto _ : state) {
      first = first == 2 ? 4 : 2;
      game.Grid().SaveData();
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveDataWithFlush);

}  // namespace

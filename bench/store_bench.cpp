#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backends/store/sqlite_preference_store.hpp"

namespace {

namespace fs = std::filesystem;

// A store in a directory of its own, removed afterwards.
class TemporaryStore {
 public:
  TemporaryStore()
      : dir_(fs::temp_directory_path() /
             ("tarnvelt-store-bench-" + std::to_string(getpid()) + "-" + std::to_string(next_++))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_ = backends::SqlitePreferenceStore::Open(dir_ / "prefs.db");
  }
  ~TemporaryStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  backends::SqlitePreferenceStore* operator->() { return store_.get(); }
  explicit operator bool() const { return store_ != nullptr; }

 private:
  static inline int next_ = 0;
  fs::path dir_;
  std::unique_ptr<backends::SqlitePreferenceStore> store_;
};

// A saved board: 40 tile values, about 200 characters.
std::string BoardText(int variant) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    if (i) text += ',';
    text += std::to_string(1 << ((i * 7 + variant) % 16 + 4));  // 16 … 524288
  }
  return text;
}

void BM_SetInt(benchmark::State& state) {
  TemporaryStore store;
  if (!store) return state.SkipWithError("cannot open the store");
  std::int32_t value = 0;
  for (auto _ : state) store->SetInt("coins", ++value);  // a new value each time: a real write
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  TemporaryStore store;
  if (!store) return state.SkipWithError("cannot open the store");
  const std::string boards[2] = {BoardText(0), BoardText(1)};
  int i = 0;
  for (auto _ : state) store->SetString("board", boards[++i & 1]);
  state.counters["bytes"] = static_cast<double>(boards[0].size());
}
BENCHMARK(BM_SetString);

// The main thread's part of a save: the set and the signal; the disk work is the worker's.
void BM_SetStringAndFlush(benchmark::State& state) {
  TemporaryStore store;
  if (!store) return state.SkipWithError("cannot open the store");
  const std::string boards[2] = {BoardText(0), BoardText(1)};
  int i = 0;
  for (auto _ : state) {
    store->SetString("board", boards[++i & 1]);
    store->Flush();
  }
}
BENCHMARK(BM_SetStringAndFlush);

}  // namespace

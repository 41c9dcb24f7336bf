/*
 * Times the short forms of tiles and scores and the exponent lookup over two fixed lists of big
 * integers. Each list is built once, on first use, and fetched before the timed loop, so building
 * it is not measured. One iteration walks a whole list, and the item count turns the time into a
 * rate per value.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "board/number_names.hpp"

namespace {

using engine::BigInteger;

// Every tile value the exponent register can carry: 2^1 .. 2^1023.
const std::vector<BigInteger>& TileValues() {
  static const std::vector<BigInteger> values = [] {
    std::vector<BigInteger> result;
    BigInteger value = 1;
    for (int k = 1; k <= 1023; ++k) {
      value *= 2;
      result.push_back(value);
    }
    return result;
  }();
  return values;
}

// Scores spread over the whole range: small, mid-game and sums of large tiles.
const std::vector<BigInteger>& Scores() {
  static const std::vector<BigInteger> values = [] {
    std::vector<BigInteger> result;
    BigInteger value = 7;
    for (int i = 0; i < 1000; ++i) {
      result.push_back(value);
      // The list runs 7, 12359, 37063 and on: entry n is 12352 * 2^n - 12345, so the last, n =
      // 999, stays below 2^1013.
      value = value * 2 + 12345;
    }
    return result;
  }();
  return values;
}

void BM_TileShortForm(benchmark::State& state) {
  const auto& values = TileValues();
  for (auto _ : state) {
    // Without DoNotOptimize the compiler could drop calls whose results go unread.
    for (const auto& value : values) benchmark::DoNotOptimize(tarnvelt::TileShortFormOf(value));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_TileShortForm);

void BM_ScoreShortForm(benchmark::State& state) {
  const auto& values = Scores();
  for (auto _ : state) {
    for (const auto& value : values) benchmark::DoNotOptimize(tarnvelt::ScoreShortFormOf(value));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_ScoreShortForm);

void BM_ExponentOf(benchmark::State& state) {
  const auto& values = TileValues();
  for (auto _ : state) {
    for (const auto& value : values) benchmark::DoNotOptimize(tarnvelt::ExponentOf(value));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_ExponentOf);

}  // namespace

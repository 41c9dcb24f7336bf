#include <benchmark/benchmark.h>

#include <thread>

#include "app/balance_simulator.hpp"

namespace {

// A fixed set of complete games on 1, 2, 4 … jobs: games a second overall and per job; the
// scaling is the per-job figure against the one-job run's.
void BM_SimulatedGames(benchmark::State& state) {
  tarnvelt::SimulationOptions options;
  options.games = 48;
  options.seed = 2026;
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(tarnvelt::SimulateGames(options, jobs, {}));
  const double games = static_cast<double>(state.iterations() * options.games);
  state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["games_per_s_per_job"] = benchmark::Counter(games / jobs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedGames)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

#include <benchmark/benchmark.h>

#include "app/balance_simulator.hpp"

namespace {

// A fixed set of complete games on 1, 2, 4 … jobs up to every core the bench may use (bind it
// with taskset to measure on some): games a second overall and per job; the scaling is the
// per-job figure against the one-job run's. Games differ in length many times over, so there
// are enough of them that 15 jobs finish together: with 120, one long game begun last held up
// the end of a 15-job run by about a tenth, as a run of thousands of games never is.
void BM_SimulatedGames(benchmark::State& state) {
  tarnvelt::SimulationOptions options;
  options.games = 480;
  options.seed = 2026;
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(tarnvelt::SimulateGames(options, jobs, {}));
  const double games = static_cast<double>(state.iterations() * options.games);
  state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["games_per_s_per_job"] = benchmark::Counter(games / jobs, benchmark::Counter::kIsRate);
}

void JobCounts(benchmark::internal::Benchmark* bench) {
  const int cores = tarnvelt::UsableCores();
  for (int jobs = 1; jobs < cores; jobs *= 2) bench->Arg(jobs);
  bench->Arg(cores);
}

BENCHMARK(BM_SimulatedGames)
    ->ArgName("jobs")
    ->Apply(JobCounts)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

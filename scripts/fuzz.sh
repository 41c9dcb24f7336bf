#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build of their own (build-fuzz; the g++ builds are
# untouched) and runs each for a bounded time from the committed seed corpus in fuzz/corpus.
# A crash, a sanitizer report or a failed check is a failure. FUZZ_SECONDS sets the time per
# target (30 by default). FUZZ_SEED sets libFuzzer's seed (1 by default, so that a run in CI
# follows the same path each time; 0 lets libFuzzer pick one). What a run finds new stays in
# build-fuzz/corpus, not in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
seed=${FUZZ_SEED:-1}
jobs=$(nproc)
targets=(fuzz_number_names fuzz_saved_game fuzz_driver fuzz_store_file)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNVELT_FUZZ=ON -DTARNVELT_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

for target in "${targets[@]}"; do
  work=build-fuzz/corpus/$target
  log=build-fuzz/$target.log
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds} s"
  # -timeout: one input that takes 20 s is a hang, and a hang is a failure too.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -seed="$seed" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -60 "$log" >&2
    echo "fuzz: $target failed; the input is kept as build-fuzz/$target-*" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
  echo "fuzz: corpus of $(ls "$work" | wc -l) inputs in $work"
done

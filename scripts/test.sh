#!/usr/bin/env bash
# Sets up, checks that no layer reaches past the ones it may use, builds and runs every test:
# once in an optimised build, once with clang on libc++ (the compiler and library family of
# the web build; no benchmarks, no optimisation, so it costs little), where the seeded game
# must also answer byte for byte as the g++ build does, and once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the web build's tests (the driver under node, the page in
# headless chromium), and the libFuzzer targets for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --web
bash scripts/check_layers.sh
jobs=$(nproc)
# A test executable that hangs fails after 15 minutes instead of holding the run until its end.
timeout=${TEST_TIMEOUT:-900}

# The package is built and checked in this build only.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNVELT_PACKAGE_TEST=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --timeout "$timeout" -j "$jobs"

# Debian's GoogleTest is built for libstdc++, so this build makes its own from Debian's sources.
cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
  -DTARNVELT_BENCH=OFF -DTARNVELT_GTEST_SOURCE=/usr/src/googletest
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure --timeout "$timeout" -j "$jobs"
bash tests/app/seeded_game/replay_test.sh build-clang/tarnvelt --same-as build/tarnvelt

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNVELT_SANITIZE=ON -DTARNVELT_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --timeout "$timeout" -j "$jobs"

bash tests/web/run.sh build

# The fuzzers, about 30 s each from the committed seed corpus, in a clang build of their own.
bash scripts/fuzz.sh

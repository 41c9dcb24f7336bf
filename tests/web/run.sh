#!/usr/bin/env bash
# The web tests, against a native build folder (default build/): builds the web game in
# build-web/, then
#  - plays one seeded game of 400 chains through the native driver and the driver under node
#    in lockstep: every answer must be byte-identical;
#  - drives the page in headless chromium at a phone's viewport, comparing its screens (the
#    opening board, a panel, a chain held) with the native driver's screenshots of the same seed;
#  - runs the engine, board and progression suites compiled to WebAssembly under node.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}/tarnvelt
jobs=$(nproc)
# A test executable that hangs fails after 15 minutes instead of holding the run until its end.
timeout=${TEST_TIMEOUT:-900}

source scripts/web_env.sh
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTARNVELT_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-web -j "$jobs"

node tests/web/driver_lockstep.js "$native" build-web/tarnvelt_node.js --moves 400 --seed 11

node tests/web/browser_test.js build-web/site "$native" --seed 5

ctest --test-dir build-web --output-on-failure --timeout "$timeout" -j "$jobs"

#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (for example --seed 7).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tarnvelt
exec ./build/tarnvelt "$@"

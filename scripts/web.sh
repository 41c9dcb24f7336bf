#!/usr/bin/env bash
# Sets up, builds the web game and serves it on 127.0.0.1 for a browser on this machine.
#   scripts/web.sh [--port N]   (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    *) echo "usage: scripts/web.sh [--port N]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh --web
source scripts/web_env.sh
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build-web -j "$(nproc)" --target tarnvelt_web
echo "open http://127.0.0.1:$port/ (a phone-sized window plays best); Ctrl-C stops"
exec node scripts/serve_web.js build-web/site --port "$port"

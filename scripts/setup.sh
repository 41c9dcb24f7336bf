#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when they are missing.
# Safe to run again: installed packages are left alone. Runs apt-get as root or through sudo.
# With --web also what the web build and its browser test need, and the test's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "usage: scripts/setup.sh [--web]" >&2; exit 2 ;;
  esac
done

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev
  libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libboost-dev
  desktop-file-utils appstream lintian librsvg2-bin
  clang libc++-14-dev libc++abi-14-dev googletest
  clang-14 libclang-rt-14-dev util-linux
)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten node-acorn libboost-dev fonttools python3-brotli pngquant chromium nodejs)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

# npm may come with another build of node than Debian's; any npm will do.
if [ "$web" -eq 1 ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

install_npm_packages() {
  # The browser test's packages, exactly as locked; puppeteer-core never fetches a browser.
  if [ "$web" -eq 1 ] && { [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; }; then
    echo "setup: installing the npm packages of the browser test"
    npm ci --no-audit --no-fund --loglevel=error
    touch node_modules
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run_as_root=()
elif command -v sudo >/dev/null 2>&1; then
  run_as_root=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm_packages

#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when they are missing.
# Safe to run again: installed packages are left alone. Runs apt-get as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgmp-dev libsqlite3-dev
  libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libfontconfig-dev fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libboost-dev
  desktop-file-utils appstream lintian
  clang libc++-14-dev libc++abi-14-dev googletest
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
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

#!/usr/bin/env bash
# Redraws the README's screenshots with the automation driver: a new game (seed 9) and, on
# it, a chain of seven 64s held under the finger, its result previewed above the board.
#   scripts/draw_screenshots.sh [BINARY]     (default build/tarnvelt)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/tarnvelt}
chain=(31 30 29 20 19 26 35)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

drive() { "$binary" --headless --seed 9 --data-dir "$data/$1"; }

# Where the chain's tiles are on the screen, from one run; the other run drags through them.
positions=$( { echo "pref isStartTutorial int 1"; echo "frames 60"; printf 'tile %s\n' "${chain[@]}"; } | drive look |
  sed -n 's/.*"x":\([-0-9.]*\),"y":\([-0-9.]*\).*/\1 \2/p')
mapfile -t at <<<"$positions"
{
  echo "pref isStartTutorial int 1"
  echo "frames 60"
  echo "screenshot docs/screenshot-board.png"
  echo "down ${at[0]}"
  echo "frames 2"
  for point in "${at[@]:1}"; do
    echo "move $point"
    echo "frames 2"
  done
  echo "frames 20"
  echo "screenshot docs/screenshot-chain.png"
} | drive draw | grep -v '"ok":true' && { echo "a driver command failed" >&2; exit 1; }
exit 0

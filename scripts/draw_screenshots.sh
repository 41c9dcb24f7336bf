#!/usr/bin/env bash
# Redraws the README's screenshots with the automation driver: a new game (seed 9) and, on
# it, a chain of seven 64s held under the finger, its result previewed above the board; the
# same new game in the colour-blind palette; a game far on, its tiles past 2^800 (the big
# values are written with bc).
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

{
  echo "pref isStartTutorial int 1"
  echo "frames 60"
  echo "call BlockPaletteSetting.ColorBlindBtn"
  echo "frames 1"
  echo "screenshot docs/screenshot-colorblind.png"
} | drive colorblind | grep -v '"ok":true' && { echo "a driver command failed" >&2; exit 1; }

# Exponents by column, bottom row first: a board whose spawn range has climbed to 2^800.
huge=(800 801 803 802 804 806 805 812  801 803 800 804 802 805 807 809
      802 800 806 805 803 808 811 815  804 801 802 806 800 803 805 810
      803 802 801 800 804 806 813 820)
decimal() { BC_LINE_LENGTH=0 bc <<<"2^$1"; }
board=""
for e in "${huge[@]}"; do board+="${board:+,}$(decimal "$e")"; done
{
  echo "pref isStartTutorial int 1"
  echo "pref isStartFromZero int 1"
  echo "pref minValueOfPowerCount int 800"
  echo "pref maxvalueOfPowerCount int 806"
  echo "pref gameCoinsCount int 4210"
  echo "pref SmashValue int 2500"
  echo "pref SwipeValue int 2500"
  echo "pref currentGameScore text $(decimal 824)"
  echo "pref saveTileNumbers text $board"
  echo "frames 60"
  echo "screenshot docs/screenshot-huge.png"
} | drive huge | grep -v '"ok":true' && { echo "a driver command failed" >&2; exit 1; }
exit 0

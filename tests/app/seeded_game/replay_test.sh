#!/usr/bin/env bash
# Replays a seeded game (drags, step-backs, power-ups, panels, pauses, the store) through the
# driver and compares every answer byte for byte with the recorded one: one seed is one game,
# whatever the compiler or standard library, and a refactoring leaves the game as it was.
#   replay_test.sh BINARY                      compares with the recording
#   replay_test.sh BINARY --same-as OTHER      also compares with what OTHER answers (another
#                                              compiler's or standard library's build)
#   replay_test.sh BINARY --record             records BINARY's answers
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
replay() { "$1" --headless --seed 7 --data-dir "$work/data-$2" <"$here/commands.txt" >"$work/$2.txt" 2>"$work/$2.log"; }
replay "$binary" answers
if [[ ${2:-} == --record ]]; then
  cp "$work/answers.txt" "$here/answers.txt"
  exit 0
fi
if [[ ${2:-} == --same-as ]]; then
  replay "$3" other
  if ! cmp -s "$work/other.txt" "$work/answers.txt"; then
    echo "one seed, two games: $binary and $3 answer differently:" >&2
    diff <(tr ',' '\n' <"$work/other.txt") <(tr ',' '\n' <"$work/answers.txt") | head -40 >&2
    exit 1
  fi
fi
if ! cmp -s "$here/answers.txt" "$work/answers.txt"; then
  echo "the seeded game differs from the recorded one:" >&2
  diff <(tr ',' '\n' <"$here/answers.txt") <(tr ',' '\n' <"$work/answers.txt") | head -40 >&2
  echo "a change meant to alter the game records the new answers (then read their diff):" >&2
  echo "  bash tests/app/seeded_game/replay_test.sh BUILD/tarnvelt --record" >&2
  exit 1
fi

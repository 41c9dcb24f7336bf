#!/usr/bin/env bash
# Replays a seeded game (drags, step-backs, power-ups, panels, pauses, the store) through the
# driver and compares every answer byte for byte with the recorded one: one seed is one game,
# whatever the compiler or standard library, and a refactoring leaves the game as it was.
#   replay_test.sh BINARY [--record]
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$binary" --headless --seed 7 --data-dir "$work/data" <"$here/commands.txt" >"$work/answers.txt" 2>"$work/log.txt"
if [[ ${2:-} == --record ]]; then
  cp "$work/answers.txt" "$here/answers.txt"
  exit 0
fi
if ! cmp -s "$here/answers.txt" "$work/answers.txt"; then
  echo "the seeded game differs from the recorded one:" >&2
  diff <(tr ',' '\n' <"$here/answers.txt") <(tr ',' '\n' <"$work/answers.txt") | head -40 >&2
  echo "a change meant to alter the game records the new answers (then read their diff):" >&2
  echo "  bash tests/app/seeded_game/replay_test.sh BUILD/tarnvelt --record" >&2
  exit 1
fi

#!/usr/bin/env bash
# Writes cmake/hot_text.ld: the functions of the game that a first start runs up to its menu
# and idling on it, on both render paths, laid out together at the start of the code by the
# link; after them, those that the game screen of a finished tutorial adds. The kernel maps an
# executable's code 64 KiB at a time around each page it runs, so code scattered over the
# whole text makes all of it resident; gathered, only its own span is.
#   scripts/hot_text.sh [BUILD [SECONDS]]   (default build, 150 s a run under callgrind)
# BUILD is a Ninja build of the current sources; its objects say which section holds each
# function.
# A list gone stale only places less of the code: a section that no longer exists matches
# nothing and the link goes on. Needs valgrind and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
binary=$build/tarnvelt
seconds=${2:-150}
work=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

for display in $(seq 170 230); do
  [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
  Xvfb ":$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  break
done
for _ in $(seq 100); do [[ -S /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy

# profile NAME ENV...: the functions that one run of the game runs, under callgrind, on the data
# in $work/data-NAME (an empty directory, as the measurement gives it, unless made before).
profile() {
  local name=$1 pid
  shift
  mkdir -p "$work/data-$name"
  env "$@" valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$work/$name.%p.out" "$binary" --data-dir "$work/data-$name" --seed 1 \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$seconds"
  kill -TERM "$pid"
  wait "$pid" || true
  # Every function's name, without the marks of recursion depth ("'2"): callgrind may not know
  # the game's laid-out code as its object, and a name that is not the game's matches none of
  # its sections. A process the game forks writes a profile of its own.
  sed -n "s/^fn=//p" "$work/$name".*.out | sed "s/'[0-9]*$//"
}

# The section of each function linked into the game, as "name pattern": our objects, the
# libraries' archives on its link line and the C++ library's, which may be linked in. In an
# object without a section per function its whole .text goes, named by archive and member.
objects() {
  find "$build" \( -name 'libtarnvelt_*.a' -o -path '*/tarnvelt.dir/*.o' \)
  ninja -C "$build" -t commands tarnvelt | tail -1 | tr ' ' '\n' | grep '^/.*\.a$' || true
  "${CXX:-c++}" -print-file-name=libstdc++.a
}
objects | sort -u | while read -r file; do
  [[ -f $file ]] || continue
  [[ $file == *.a ]] && archive="*$(basename "$file"):" || archive="*/"
  objdump -t "$file" | awk -v archive="$archive" '
    /file format/ { member = $1; sub(/:$/, "", member); sub(/.*\//, "", member); next }
    { for (i = 1; i < NF; i++) if ($i == "F") {
        section = $(i + 1)
        print $NF, section == ".text" ? archive member "(.text)" : "*(" section ")"
      } }'
done >"$work/sections"

profile software SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 >"$work/software"
profile default -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION >"$work/default"
mkdir "$work/data-play"
"$binary" --headless --data-dir "$work/data-play" <<<'pref isStartTutorial int 1' >/dev/null 2>&1
profile play TARNVELT_START_IN_PLAY=1 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 >"$work/play"
count=$(cat "$work/software" "$work/default" "$work/play" |
  awk 'NR == FNR { at[$1] = at[$1] " " $2; next }
       { n = split(at[$1], patterns, " "); for (i = 1; i <= n; i++) if (!seen[patterns[i]]++) print patterns[i] }' \
    "$work/sections" - |
  tee "$work/hot" | wc -l)
if ((count < 100)); then
  echo "hot_text: only $count sections of the game were seen running; cmake/hot_text.ld left as it was" >&2
  exit 1
fi

{
  echo "/* Written by scripts/hot_text.sh: the code a start and the menu run, laid out together. */"
  echo "SECTIONS {"
  echo "  .text.tarnvelt_hot : {"
  # The C start files' code, which every start runs; callgrind names it "(below main)".
  echo "    *crt1.o(.text)"
  echo "    *crtbegin*.o(.text)"
  # The atlas opens its next page only after a frame drawn in less than a light frame's time,
  # which callgrind's slowed runs never draw; the menu does, natively.
  echo "    *(.text._ZN8backends12TextureAtlas9OpenAheadEv)"
  # Each function's own section (-ffunction-sections); its cold part stays with the rest.
  sed 's/^/    /' "$work/hot"
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
  # The crash reporter's unwind entries first, beside the search table that finds them: its
  # warm-up unwinds a frame at every start, and the entry it read, somewhere in the middle,
  # made 64 KiB more of the table resident.
  echo "SECTIONS {"
  echo "  .eh_frame : ONLY_IF_RO {"
  echo "    KEEP (*libtarnvelt_analytics.a:crash_reporter.cpp.o(.eh_frame))"
  echo "    KEEP (*(.eh_frame)) *(.eh_frame.*)"
  echo "  }"
  echo "}"
  echo "INSERT AFTER .eh_frame_hdr;"
} >cmake/hot_text.ld
echo "hot_text: $count sections in cmake/hot_text.ld"

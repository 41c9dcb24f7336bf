#!/usr/bin/env bash
# Measures the desktop game against the bare SDL floor (bench/sdl_floor) on a virtual display,
# for the default render path (under Xvfb: OpenGL on Mesa's software rasteriser) and the pure
# software renderer, with sound on: SDL's dummy audio driver unless SDL_AUDIODRIVER says
# another (disk, say). A measurement tool, not a test: it installs Xvfb (and valgrind) if
# missing.
#
#   bench/measure_desktop.sh [FLOOR [GAME]]
#       medians over RUNS runs (default 11), game and floor in turn, of: time from exec to the
#       first presented frame, peak RSS after 10 s, the floor's CPU drawing every frame from
#       10 s to 15 s, the game's CPU on its still screen over STILL_SECONDS (default 60) from
#       10 s, the game's CPU drawing every frame (TARNVELT_DRAW_EVERY_FRAME) from 10 s to 15 s,
#       and the game's longest loop pass after its first frame, wall clock ("longest-pass")
#       and less the time the pass was blocked in presenting its frame ("work": the present's
#       wall-clock time less the main thread's processor time in it, i.e. without waiting for
#       the vertical blank or for the GL driver's own threads); then game/floor and the
#       budgets, each said to be met or not. GAME "-" measures the floor alone. The game is
#       measured on three still screens: "game" the main menu of a first start, "play" the
#       game screen of a finished tutorial (started in play, TARNVELT_START_IN_PLAY), "pause"
#       the pause panel over it (Escape); "drawing" is the game screen drawn every frame.
#       "music" (default path only) is the floor's --music: no window, a looping tone on the
#       same sound device, CPU over STILL_SECONDS, the least a still screen with music costs.
#       RENDER_PATHS="software" (or "default") measures one render path only.
#       START_ONLY=1 measures only the start: first frame and peak RSS of the floor and the
#       game's menu, without the CPU windows (a run takes 10 s a program instead of 15–70).
#   bench/measure_desktop.sh --callgrind [FLOOR [GAME]]
#       instructions per drawn frame under callgrind, software renderer: two runs of N1 and N2
#       frames each, (I(N2) - I(N1)) / (N2 - N1), so start-up and shut-down cancel out; the
#       game's figure is its game screen (started in play, tutorial finished; the script
#       checks that the game went into it), also in full screen on a display of 16 times the
#       window's pixels.
#
# FLOOR defaults to build/bench/tarnvelt_sdl_floor, GAME to build/tarnvelt (from the checkout).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MODE=figures
if [[ ${1:-} == --callgrind ]]; then
  MODE=callgrind
  shift
fi
FLOOR=${1:-$ROOT/build/bench/tarnvelt_sdl_floor}
GAME=${2:-$ROOT/build/tarnvelt}
RUNS=${RUNS:-11}
STILL_SECONDS=${STILL_SECONDS:-60}
START_ONLY=${START_ONLY:-0}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
CALLGRIND_FRAMES=${CALLGRIND_FRAMES:-"120 240"}
FIRST_FRAME_TIMEOUT_S=30

read -ra PATHS <<<"${RENDER_PATHS:-default software}"
declare -A PATH_ENV=(
  [default]="-u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION"
  [software]="SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
)

WORK=$(mktemp -d /tmp/tarnvelt-measure-XXXXXX)
XVFB_PID=
cleanup() {
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

as_root() {
  if [[ $(id -u) == 0 ]]; then "$@"; else sudo "$@"; fi
}

# install_missing COMMAND PACKAGE
install_missing() {
  command -v "$1" >/dev/null && return
  echo "installing $2" >&2
  as_root apt-get install -y "$2" >/dev/null || { as_root apt-get update >/dev/null && as_root apt-get install -y "$2" >/dev/null; }
}

# start_display [SCREEN]: a virtual display of SCREEN (default 1080x1920) as DISPLAY.
start_display() {
  local n screen=${1:-1080x1920}
  for n in $(seq 97 160); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      if [[ -S /tmp/.X11-unix/X$n ]]; then
        export DISPLAY=":$n"
        return
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  echo "no free display for Xvfb" >&2
  exit 1
}

now_ns() { date +%s%N; }

# sleep_until START_NS SECONDS
sleep_until() {
  local left_ns=$(($1 + $2 * 1000000000 - $(now_ns)))
  if ((left_ns > 0)); then sleep "$(awk -v ns="$left_ns" 'BEGIN { printf "%.3f", ns / 1e9 }')"; fi
}

# CPU time of every thread of the process in nanoseconds, from the scheduler's own account
# (clock ticks are too coarse for a tenth of a percent).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }

# played_data_dir: a fresh data directory whose tutorial is finished.
played_data_dir() {
  local data
  data=$(mktemp -d "$WORK/data-XXXXXX")
  "$GAME" --headless --data-dir "$data" <<<'pref isStartTutorial int 1' >/dev/null 2>&1
  echo "$data"
}

# The command line of one program: floor, or the game on a fresh data directory (the menu of
# a first start, or past the menu into the game of a finished tutorial).
command_of() {
  if [[ $1 == floor ]]; then
    echo "$FLOOR"
  elif [[ $1 == music ]]; then
    echo "$FLOOR --music"
  elif [[ $1 == game ]]; then
    echo "$GAME --data-dir $(mktemp -d "$WORK/data-XXXXXX") --seed 1"
  else
    echo "env TARNVELT_START_IN_PLAY=1 $GAME --data-dir $(played_data_dir) --seed 1"
  fi
}

# The keys that lead from the game screen to the program's screen.
keys_of() {
  [[ $1 == pause ]] && echo Escape
  return 0
}

# send_keys KEYS...: typed into the game's window once its loading cover has handed over.
send_keys() {
  (($#)) || return 0
  sleep 2
  xdotool search --sync --class tarnvelt windowfocus --sync key --delay 500 "$@" >/dev/null 2>&1 ||
    echo "  xdotool could not type $* into the game" >&2
}

# measure_once PATH PROGRAM: prints "first-frame-ms peak-rss-kib cpu-percent longest-frame-ms
# longest-work-ms", or fails; "music" has no frames: its first frame is 0.
measure_once() {
  local err="$WORK/stderr" start="$WORK/start" pid line first_us start_ns hwm t1 t2 c1 c2 seconds=5 longest work
  local -a cmd
  read -r -a cmd <<<"$(command_of "$2")"
  [[ $2 == game || $2 == play || $2 == pause || $2 == music ]] && seconds=$STILL_SECONDS
  local draw=0
  [[ $2 == drawing ]] && draw=1
  rm -f "$err" "$start"
  # shellcheck disable=SC2086  # the path's environment is a list of words
  env ${PATH_ENV[$1]} TARNVELT_REPORT_FIRST_FRAME=1 TARNVELT_REPORT_LONGEST_FRAME=1 TARNVELT_DRAW_EVERY_FRAME=$draw \
    bash -c 'date +%s%N >"$0"; exec "$@"' "$start" "${cmd[@]}" >/dev/null 2>"$err" &
  pid=$!
  for _ in $(seq $((FIRST_FRAME_TIMEOUT_S * 20))); do
    [[ $2 == music && -s $start ]] && line="first-frame-us 0" && break
    line=$(grep -m1 '^first-frame-us ' "$err" 2>/dev/null || true)
    [[ -n $line ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z $line ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "  $2 ($1): no first-frame-us line; its standard error:" >&2
    sed 's/^/    /' "$err" | tail -n 5 >&2
    return 1
  fi
  start_ns=$(<"$start")
  first_us=${line#first-frame-us }
  [[ $2 == music ]] && first_us=$((start_ns / 1000))
  # shellcheck disable=SC2046  # a list of key names
  send_keys $(keys_of "$2")
  sleep_until "$start_ns" 10
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  t1=$(now_ns); c1=$(cpu_ns "$pid")
  ((START_ONLY)) || sleep_until "$start_ns" $((10 + seconds))
  t2=$(now_ns); c2=$(cpu_ns "$pid")
  ((START_ONLY)) && c2=$c1  # no CPU window: the column shows 0
  kill -TERM "$pid"
  wait "$pid" || true
  longest=$(awk '/^longest-frame-us / { printf "%.1f", $2 / 1000 }' "$err")
  work=$(awk '/^longest-work-us / { printf "%.1f", $2 / 1000 }' "$err")
  awk -v f="$first_us" -v s="$start_ns" -v h="$hwm" -v c="$((c2 - c1))" -v dt="$((t2 - t1))" -v l="${longest:--}" \
    -v w="${work:--}" 'BEGIN { printf "%.1f %d %.3f %s %s\n", (f * 1000 - s) / 1e6, h, 100 * c / dt, l, w }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure PATH PROGRAM...: the programs in turn, RUNS times, so that a change in the machine's
# load falls on all alike; sets RESULT[PATH.PROGRAM] to the medians "first rss cpu longest work",
# or leaves it empty when a run failed.
declare -A RESULT
measure() {
  local path=$1 run program result
  shift
  declare -A firsts rsses cpus longests works failed
  for run in $(seq "$RUNS"); do
    for program in "$@"; do
      [[ -n ${failed[$program]:-} ]] && continue
      if ! result=$(measure_once "$path" "$program"); then
        failed[$program]=1
        continue
      fi
      read -r f r c l w <<<"$result"
      echo "  $path $program run $run: first frame $f ms, peak RSS $r KiB, CPU $c %, longest pass $l ms (work $w ms)" >&2
      firsts[$program]+=" $f"; rsses[$program]+=" $r"; cpus[$program]+=" $c"; longests[$program]+=" $l"
      works[$program]+=" $w"
    done
  done
  for program in "$@"; do
    RESULT[$path.$program]=
    [[ -n ${failed[$program]:-} ]] && continue
    # shellcheck disable=SC2086  # lists of numbers
    RESULT[$path.$program]="$(median ${firsts[$program]}) $(median ${rsses[$program]}) $(median ${cpus[$program]}) $(median ${longests[$program]}) $(median ${works[$program]})"
  done
}

# verdict VALUE LIMIT: "met" when VALUE <= LIMIT.
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print v <= limit ? "met" : "NOT MET" }'; }
ratio() { awk -v g="$1" -v f="$2" 'BEGIN { printf "%.2f", g / f }'; }

# The game's budgets against the floor, path by path.
declare -A RSS_BUDGET=([default]=1.1 [software]=1.2)
FIRST_FRAME_BUDGET=1.05
STILL_CPU_BUDGET=0.1
DRAWING_CPU_BUDGET=1.5
STALL_BUDGET_MS=4

# start_verdicts PATH FLOOR-FIRST FLOOR-RSS GAME-FIRST GAME-RSS
start_verdicts() {
  local first_ratio rss_ratio
  first_ratio=$(ratio "$4" "$2")
  rss_ratio=$(ratio "$5" "$3")
  echo "$1: first frame ${first_ratio}x the floor's ($(verdict "$first_ratio" $FIRST_FRAME_BUDGET): <= ${FIRST_FRAME_BUDGET}x)"
  echo "$1: peak RSS ${rss_ratio}x ($(verdict "$rss_ratio" "${RSS_BUDGET[$1]}"): <= ${RSS_BUDGET[$1]}x)"
}

# stall_verdicts PATH: the longest loop pass over the still screens (menu, play, pause), wall
# clock and its work alone.
stall_verdicts() {
  local program l w longest=0 work=0 each=""
  for program in game play pause; do
    [[ -n ${RESULT[$1.$program]:-} ]] || continue
    read -r _ _ _ l w <<<"${RESULT[$1.$program]}"
    each+=" $program $l/$w"
    longest=$(awk -v a="$longest" -v b="$l" 'BEGIN { print (b > a) ? b : a }')
    work=$(awk -v a="$work" -v b="$w" 'BEGIN { print (b > a) ? b : a }')
  done
  echo "$1: longest loop pass after the first frame ${longest} ms ($(verdict "$longest" $STALL_BUDGET_MS): <= ${STALL_BUDGET_MS} ms)"
  echo "$1: its work, less the time blocked in presenting, ${work} ms ($(verdict "$work" $STALL_BUDGET_MS): <= ${STALL_BUDGET_MS} ms); pass/work ms:$each"
}

# programs_of PATH: the programs measured on PATH; the floor's music has no window, so the
# default path alone measures it.
programs_of() {
  local -a list=(floor)
  if [[ $GAME != - ]]; then
    if ((START_ONLY)); then list+=(game); else list+=(game play pause drawing); fi
  fi
  ((START_ONLY)) || [[ $1 != default ]] || list+=(music)
  echo "${list[@]}"
}

figures() {
  local -a programs
  local path program
  for path in "${PATHS[@]}"; do
    read -r -a programs <<<"$(programs_of "$path")"
    measure "$path" "${programs[@]}"
  done
  echo
  if ((START_ONLY)); then
    echo "sound: SDL_AUDIODRIVER=$SDL_AUDIODRIVER; $RUNS runs; start only (CPU columns not measured)"
  else
    echo "sound: SDL_AUDIODRIVER=$SDL_AUDIODRIVER; $RUNS runs; still screen over $STILL_SECONDS s"
  fi
  printf '%-9s %-8s %15s %14s %8s %17s %9s\n' path program first-frame-ms peak-rss-MiB cpu-% longest-pass-ms work-ms
  for path in "${PATHS[@]}"; do
    read -r -a programs <<<"$(programs_of "$path")"
    for program in "${programs[@]}"; do
      if [[ -z ${RESULT[$path.$program]:-} ]]; then
        printf '%-9s %-8s %15s\n' "$path" "$program" "no figures"
        continue
      fi
      read -r f r c l w <<<"${RESULT[$path.$program]}"
      [[ $program == music ]] && f=- l=- w=-
      printf '%-9s %-8s %15s %14.1f %8s %17s %9s\n' "$path" "$program" "$f" "$(awk -v r="$r" 'BEGIN { print r / 1024 }')" "$c" "$l" "$w"
    done
  done
  [[ $GAME == - ]] && return
  echo
  for path in "${PATHS[@]}"; do
    [[ -n ${RESULT[$path.floor]:-} && -n ${RESULT[$path.game]:-} ]] || continue
    if ((START_ONLY)); then
      read -r ff fr _ <<<"${RESULT[$path.floor]}"
      read -r gf gr _ <<<"${RESULT[$path.game]}"
      start_verdicts "$path" "$ff" "$fr" "$gf" "$gr"
      stall_verdicts "$path"
      continue
    fi
    [[ -n ${RESULT[$path.drawing]:-} ]] || continue
    read -r ff fr fc _ <<<"${RESULT[$path.floor]}"
    read -r gf gr gc _ <<<"${RESULT[$path.game]}"
    read -r _ _ dc _ <<<"${RESULT[$path.drawing]}"
    local drawing_ratio
    drawing_ratio=$(ratio "$dc" "$fc")
    start_verdicts "$path" "$ff" "$fr" "$gf" "$gr"
    echo "$path: menu still-screen CPU ${gc} % of a core ($(verdict "$gc" $STILL_CPU_BUDGET): <= ${STILL_CPU_BUDGET} %)"
    for program in play pause; do
      [[ -n ${RESULT[$path.$program]:-} ]] || continue
      read -r _ _ pc _ <<<"${RESULT[$path.$program]}"
      echo "$path: $program still-screen CPU ${pc} % of a core ($(verdict "$pc" $STILL_CPU_BUDGET): <= ${STILL_CPU_BUDGET} %)"
    done
    echo "$path: CPU drawing every frame ${drawing_ratio}x the floor's ($(verdict "$drawing_ratio" $DRAWING_CPU_BUDGET): <= ${DRAWING_CPU_BUDGET}x)"
    stall_verdicts "$path"
  done
  if [[ -n ${RESULT[default.music]:-} ]]; then
    read -r _ _ mc _ <<<"${RESULT[default.music]}"
    echo "music alone in a bare SDL program (floor --music, no window): ${mc} % of a core, the least a still screen with music costs"
  fi
}

# instructions PROGRAM FRAMES: callgrind's total instruction count for one run; PROGRAM is
# floor, game, or big (the game in full screen).
instructions() {
  local out="$WORK/callgrind.$1.$2" data
  local -a extra=()
  if [[ $1 == floor ]]; then
    valgrind --tool=callgrind --callgrind-out-file="$out" "$FLOOR" --frames "$2" >/dev/null 2>"$out.log"
  else
    [[ $1 == big ]] && extra=(--fullscreen)
    data=$(played_data_dir)
    TARNVELT_FRAMES=$2 TARNVELT_DRAW_EVERY_FRAME=1 TARNVELT_START_IN_PLAY=1 \
      valgrind --tool=callgrind --callgrind-out-file="$out" "$GAME" --data-dir "$data" --seed 1 "${extra[@]}" \
      >/dev/null 2>"$out.log"
    # The frames counted are the game screen's only if the game went into it.
    if ! grep -q 'MoveToGameplay' "$out"; then
      echo "$1: the game did not enter its game screen in $2 frames" >&2
      return 1
    fi
  fi
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

# per_frame PROGRAM: instructions per drawn frame.
per_frame() {
  local n1 n2 i1 i2
  read -r n1 n2 <<<"$CALLGRIND_FRAMES"
  i1=$(instructions "$1" "$n1")
  i2=$(instructions "$1" "$n2")
  echo "$1: $i1 instructions for $n1 frames, $i2 for $n2: $(((i2 - i1) / (n2 - n1))) per frame" >&2
  echo $(((i2 - i1) / (n2 - n1)))
}

callgrind() {
  install_missing valgrind valgrind
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  local floor game big
  floor=$(per_frame floor)
  [[ $GAME == - ]] && return
  game=$(per_frame game)
  local ratio_now
  ratio_now=$(ratio "$game" "$floor")
  echo "game/floor per drawn frame: ${ratio_now}x ($(verdict "$ratio_now" 1.5): <= 1.5x)"
  # 16 times the pixels: the game in full screen on a display four times as wide and high.
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  start_display 2160x3840
  big=$(per_frame big)
  local growth
  growth=$(ratio "$big" "$game")
  echo "16x the pixels: ${growth}x the instructions per drawn frame ($(verdict "$growth" 16): at most linear)"
}

install_missing Xvfb xvfb
[[ $MODE == figures && $GAME != - ]] && install_missing xdotool xdotool
start_display
echo "display $DISPLAY, floor $FLOOR, game $GAME" >&2
if [[ $MODE == callgrind ]]; then callgrind; else figures; fi

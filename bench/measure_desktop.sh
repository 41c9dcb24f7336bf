#!/usr/bin/env bash
# Measures the desktop game against the bare SDL floor (bench/sdl_floor) on a virtual display,
# for the default render path (under Xvfb: OpenGL on Mesa's software rasteriser) and the pure
# software renderer. A measurement tool, not a test: it installs Xvfb (and valgrind) if missing.
#
#   bench/measure_desktop.sh [FLOOR [GAME]]
#       medians over RUNS runs (default 5) of: time from exec to the first presented frame,
#       peak RSS after 10 s, CPU on the still screen from 10 s to 20 s; then game/floor and
#       the budgets. GAME "-" measures the floor alone. The game is measured on three still
#       screens: "game" the main menu of a first start, "play" the game screen (Enter on the
#       menu of a finished tutorial), "pause" the pause panel over it (then Escape).
#   bench/measure_desktop.sh --callgrind [FLOOR [GAME]]
#       instructions per drawn frame under callgrind, software renderer: two runs of N1 and N2
#       frames each, (I(N2) - I(N1)) / (N2 - N1), so start-up and shut-down cancel out.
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
RUNS=${RUNS:-5}
CALLGRIND_FRAMES=${CALLGRIND_FRAMES:-"120 240"}
FIRST_FRAME_TIMEOUT_S=30
CLOCK_TICKS=$(getconf CLK_TCK)

PATHS=(default software)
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

start_display() {
  local n
  for n in $(seq 97 160); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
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

# utime + stime in clock ticks; the command name may hold spaces, so fields count from its ')'.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# The command line of one program: floor, or the game on a fresh data directory (one whose
# tutorial is finished for the screens past the menu).
command_of() {
  if [[ $1 == floor ]]; then
    echo "$FLOOR"
  else
    local data
    data=$(mktemp -d "$WORK/data-XXXXXX")
    [[ $1 == game ]] || "$GAME" --headless --data-dir "$data" <<<'pref isStartTutorial int 1' >/dev/null 2>&1
    echo "$GAME --data-dir $data --seed 1"
  fi
}

# The keys that lead from the main menu to the program's screen.
keys_of() {
  case $1 in
    play) echo Return ;;
    pause) echo Return Escape ;;
  esac
}

# send_keys KEYS...: typed into the game's window once its loading cover has handed over.
send_keys() {
  (($#)) || return 0
  sleep 2
  xdotool search --sync --class tarnvelt windowfocus --sync key --delay 500 "$@" >/dev/null 2>&1 ||
    echo "  xdotool could not type $* into the game" >&2
}

# measure_once PATH PROGRAM: prints "first-frame-ms peak-rss-kib cpu-percent", or fails.
measure_once() {
  local err="$WORK/stderr" start="$WORK/start" pid line first_us start_ns hwm t1 t2 c1 c2
  local -a cmd
  read -r -a cmd <<<"$(command_of "$2")"
  rm -f "$err" "$start"
  # shellcheck disable=SC2086  # the path's environment is a list of words
  env ${PATH_ENV[$1]} TARNVELT_REPORT_FIRST_FRAME=1 \
    bash -c 'date +%s%N >"$0"; exec "$@"' "$start" "${cmd[@]}" >/dev/null 2>"$err" &
  pid=$!
  for _ in $(seq $((FIRST_FRAME_TIMEOUT_S * 20))); do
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
  first_us=${line#first-frame-us }
  start_ns=$(<"$start")
  # shellcheck disable=SC2046  # a list of key names
  send_keys $(keys_of "$2")
  sleep_until "$start_ns" 10
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  t1=$(now_ns); c1=$(cpu_ticks "$pid")
  sleep_until "$start_ns" 20
  t2=$(now_ns); c2=$(cpu_ticks "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v f="$first_us" -v s="$start_ns" -v h="$hwm" -v c="$((c2 - c1))" -v hz="$CLOCK_TICKS" -v dt="$((t2 - t1))" \
    'BEGIN { printf "%.1f %d %.2f\n", (f * 1000 - s) / 1e6, h, 100 * c / hz / (dt / 1e9) }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure PATH PROGRAM: prints the medians "first rss cpu" after the runs, or fails.
measure() {
  local firsts=() rsses=() cpus=() run result
  for run in $(seq "$RUNS"); do
    result=$(measure_once "$1" "$2") || return 1
    read -r f r c <<<"$result"
    echo "  $1 $2 run $run: first frame $f ms, peak RSS $r KiB, still CPU $c %" >&2
    firsts+=("$f"); rsses+=("$r"); cpus+=("$c")
  done
  echo "$(median "${firsts[@]}") $(median "${rsses[@]}") $(median "${cpus[@]}")"
}

verdict() { awk -v v="$1" -v limit="$2" -v op="$3" 'BEGIN { ok = op == "<" ? v < limit : v <= limit; print ok ? "within" : "OVER" }'; }

figures() {
  local programs=(floor) path program
  [[ $GAME != - ]] && programs+=(game play pause)
  declare -A result
  for path in "${PATHS[@]}"; do
    for program in "${programs[@]}"; do
      result[$path.$program]=$(measure "$path" "$program") || result[$path.$program]=
    done
  done
  echo
  printf '%-9s %-6s %15s %14s %13s\n' path program first-frame-ms peak-rss-MiB still-cpu-%
  for path in "${PATHS[@]}"; do
    for program in "${programs[@]}"; do
      if [[ -z ${result[$path.$program]} ]]; then
        printf '%-9s %-6s %15s\n' "$path" "$program" "no figures"
        continue
      fi
      read -r f r c <<<"${result[$path.$program]}"
      printf '%-9s %-6s %15s %14.1f %13s\n' "$path" "$program" "$f" "$(awk -v r="$r" 'BEGIN { print r / 1024 }')" "$c"
    done
  done
  [[ $GAME == - ]] && return
  echo
  for path in "${PATHS[@]}"; do
    [[ -n ${result[$path.floor]} && -n ${result[$path.game]} ]] || continue
    read -r ff fr _ <<<"${result[$path.floor]}"
    read -r gf gr gc <<<"${result[$path.game]}"
    local first_ratio rss_ratio
    first_ratio=$(awk -v g="$gf" -v f="$ff" 'BEGIN { printf "%.2f", g / f }')
    rss_ratio=$(awk -v g="$gr" -v f="$fr" 'BEGIN { printf "%.2f", g / f }')
    echo "$path: game/floor first frame ${first_ratio}x ($(verdict "$first_ratio" 1.3 "<=") 1.3x)," \
      "peak RSS ${rss_ratio}x ($(verdict "$rss_ratio" 1.5 "<=") 1.5x)," \
      "menu still-screen CPU ${gc} % ($(verdict "$gc" 1 "<") 1 % of one core)"
    for program in play pause; do
      [[ -n ${result[$path.$program]} ]] || continue
      read -r _ _ gc <<<"${result[$path.$program]}"
      echo "$path: $program still-screen CPU ${gc} % ($(verdict "$gc" 1 "<") 1 % of one core)"
    done
  done
}

# instructions PROGRAM FRAMES: callgrind's total instruction count for one run.
instructions() {
  local out="$WORK/callgrind.$1.$2" data
  if [[ $1 == floor ]]; then
    valgrind --tool=callgrind --callgrind-out-file="$out" "$FLOOR" --frames "$2" >/dev/null 2>"$out.log"
  else
    data=$(mktemp -d "$WORK/data-XXXXXX")
    TARNVELT_FRAMES=$2 TARNVELT_DRAW_EVERY_FRAME=1 \
      valgrind --tool=callgrind --callgrind-out-file="$out" "$GAME" --data-dir "$data" --seed 1 >/dev/null 2>"$out.log"
  fi
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

callgrind() {
  install_missing valgrind valgrind
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  local programs=(floor) program n1 n2 i1 i2
  [[ $GAME != - ]] && programs+=(game)
  read -r n1 n2 <<<"$CALLGRIND_FRAMES"
  declare -A per_frame
  for program in "${programs[@]}"; do
    i1=$(instructions "$program" "$n1")
    i2=$(instructions "$program" "$n2")
    per_frame[$program]=$(((i2 - i1) / (n2 - n1)))
    echo "$program: $i1 instructions for $n1 frames, $i2 for $n2: ${per_frame[$program]} per frame"
  done
  if [[ -n ${per_frame[game]:-} ]]; then
    echo "game/floor per drawn frame: $(awk -v g="${per_frame[game]}" -v f="${per_frame[floor]}" 'BEGIN { printf "%.2f", g / f }')x"
  fi
}

install_missing Xvfb xvfb
[[ $MODE == figures && $GAME != - ]] && install_missing xdotool xdotool
start_display
echo "display $DISPLAY, floor $FLOOR, game $GAME" >&2
if [[ $MODE == callgrind ]]; then callgrind; else figures; fi

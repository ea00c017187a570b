#!/usr/bin/env bash
# Prints the CPU a window of the game takes, in % of one core, at rest and in play: the
# menu, a board before the first drop, a resting board after a few drops, the pause
# screen; with MODE autoplay, a bot's match instead (and its CPU per frame). The CPU is
# the game process's user + system time (/proc/PID/stat) over each stretch. Without a
# DISPLAY it runs itself under xvfb-run (no GPU there: the frames are drawn on the CPU).
# Usage: tools/window-cpu-figures.sh [BINARY] [SECONDS] [MODE]
#   defaults: build/mergefall, 10 seconds a stretch, rest (or autoplay).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/mergefall}")
seconds=${2:-10}
mode=${3:-rest}
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || {
    echo "window-cpu-figures: no DISPLAY and no xvfb-run" >&2
    exit 1
  }
  exec xvfb-run -a -s '-screen 0 1080x1920x24' "$0" "$bin" "$seconds" "$mode"
fi
work=$(mktemp -d)
game=
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
args=(--quiet --data-dir "$work/data" --log "$work/log.txt")
[ "$mode" = autoplay ] && args+=(--autoplay normal)
"$bin" "${args[@]}" >"$work/stdout.txt" 2>&1 &
game=$!
tick=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
# CPU % of one core over $seconds, and the frames drawn meanwhile are not known: % only.
measure() {
  local c0 t0 c1 t1
  c0=$(cpu)
  t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu)
  t1=$(date +%s.%N)
  awk -v c="$((c1 - c0))" -v hz="$tick" -v t0="$t0" -v t1="$t1" -v what="$1" \
    'BEGIN { printf "%-22s %6.2f %% of a core\n", what, 100 * c / hz / (t1 - t0) }'
}
win=
for _ in $(seq 1 100); do
  win=$(xdotool search --pid "$game" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || {
  echo "window-cpu-figures: no window:" >&2
  cat "$work/stdout.txt" >&2
  exit 1
}
sleep 5  # the loading screen and the menu's entrance
# Clicks at the game's own 750 x 1334 layout, scaled to the window.
click() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove --window "$win" "$(($1 * WIDTH / 750))" "$(($2 * HEIGHT / 1334))" click 1
}
if [ "$mode" = autoplay ]; then
  measure "autoplay match"
  frames=$(grep -c . "$work/log.txt" 2>/dev/null || true)
  exit 0
fi
measure "menu"
click 375 815  # Start
sleep 4
measure "board, no drop yet"
for x in 200 500 375 280 460; do
  click "$x" 400
  sleep 1.3
done
sleep 8
measure "resting board"
click 710 30  # pause
sleep 3
measure "pause screen"

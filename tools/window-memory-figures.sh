#!/usr/bin/env bash
# Prints the memory figures of an autoplay match in a window: resident memory every few
# seconds, split into anonymous memory (the game's own heap, textures of a software or
# CPU-emulated GL driver) and file-backed pages (mostly shared libraries, the GL driver's
# among them), resident memory less the GL driver's own libraries, and the peak; at the
# end how much it still rises (the slope over the second half). Without a DISPLAY it runs
# under xvfb-run.
# Usage: tools/window-memory-figures.sh [BINARY] [SECONDS] [RENDERER] [MODE] [EVERY]
#   defaults: build/mergefall, 600 seconds, default renderer, normal mode, every 10 s.
#   RENDERER is an SDL render driver name (software, opengl, opengles2) or "default".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/mergefall}")
seconds=${2:-600}
renderer=${3:-default}
mode=${4:-normal}
every=${5:-10}
work=$(mktemp -d)
pid=
game=
cleanup() {
  # Under xvfb-run the game outlives its wrapper: stop the game itself, then let the
  # wrapper end and take its X server with it.
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  if [ -n "$pid" ]; then
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
run=("$bin" --autoplay "$mode" --quiet --data-dir "$work/data" --log "$work/log.txt")
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || {
    echo "window-memory-figures: no DISPLAY and no xvfb-run" >&2
    exit 1
  }
  run=(xvfb-run -a -s '-screen 0 1080x1920x24' "${run[@]}")
fi
if [ "$renderer" = default ]; then
  env -u SDL_RENDER_DRIVER "${run[@]}" >"$work/stdout.txt" 2>&1 &
else
  SDL_RENDER_DRIVER=$renderer "${run[@]}" >"$work/stdout.txt" 2>&1 &
fi
pid=$!
# Under xvfb-run the game is a child of the wrapper: follow the game itself.
for _ in $(seq 1 100); do
  for p in "$pid" $(pgrep -P "$pid" 2>/dev/null || true); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$bin" ] && game=$p
  done
  [ -n "$game" ] && break
  sleep 0.1
done
[ -n "$game" ] || {
  echo "window-memory-figures: the game did not start:" >&2
  cat "$work/stdout.txt" >&2
  exit 1
}
sleep 1
echo "window $mode match, renderer $renderer, $seconds s ($bin)"
grep -m1 "window renderer" "$work/log.txt" | sed 's/^/  /' || true
kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game/status"; }
# Resident pages of the GL driver's own libraries (Mesa's, and the LLVM its CPU driver
# compiles with): shared, read-only, and loaded by any GL program.
gl_kb() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { gl = $6 ~ /\/dri\/|libLLVM|libGL|libglapi|libgallium|libEGL|libgbm|libdrm|libz3|libvulkan/ }
       gl && $1 == "Rss:" { sum += $2 } END { print sum + 0 }' "/proc/$game/smaps" 2>/dev/null || echo 0
}
start=$(date +%s)
while :; do
  now=$(($(date +%s) - start))
  [ -d "/proc/$game" ] || {
    echo "window-memory-figures: the game stopped after $now s:" >&2
    tail -5 "$work/log.txt" >&2
    exit 1
  }
  # The screen opened last, from the log's "openSceneSuccess=>>>AsyncOperation(NAME, ..." lines.
  scene=$(grep -o 'openSceneSuccess=>>>AsyncOperation([A-Za-z]*' "$work/log.txt" | tail -n 1 |
    sed 's/.*(//' || true)
  rss=$(kb VmRSS)
  gl=$(gl_kb)
  echo "$now $rss $((rss - gl))" >>"$work/rss.txt"
  printf '  %4d s: rss %6d kB (anon %6d kB, files %6d kB; %6d kB less GL libraries), peak %6d kB, last opened %s\n' \
    "$now" "$rss" "$(kb RssAnon)" "$(kb RssFile)" "$((rss - gl))" "$(kb VmHWM)" "${scene:--}"
  [ "$now" -ge "$seconds" ] && break
  sleep "$every"
done
# Whether it keeps rising: the least-squares slope over the second half of the run.
awk -v half=$((seconds / 2)) '$1 >= half { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2
    if (n == 1 || $2 < lo) lo = $2; if (n == 1 || $2 > hi) hi = $2
    if (n == 1 || $3 < glo) glo = $3; if (n == 1 || $3 > ghi) ghi = $3 }
  END { if (n < 3) exit
    printf "  from %d s: rss %d..%d kB (%d..%d kB less GL libraries), slope %+.1f kB/min\n", half,
      lo, hi, glo, ghi, 60 * (n * sxy - sx * sy) / (n * sxx - sx * sx) }' "$work/rss.txt"

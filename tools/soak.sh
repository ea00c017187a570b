#!/usr/bin/env bash
# The long soak: the bot plays headless with every invariant checked after every frame,
# 100 000 frames of normal mode and 30 000 of dragon mode, in the AddressSanitizer +
# UndefinedBehaviorSanitizer build. Any sanitizer report, leak, broken invariant or
# invoke of an operation that does not exist ("has no operation" in the log) fails it.
# Resident memory is taken from the bot's progress line every 10 000 frames.
#
#   tools/soak.sh [NORMAL_FRAMES [DRAGON_FRAMES]]
#   SEED=7 tools/soak.sh          another game (the same seed plays the same game)
#   BUILD=dir tools/soak.sh       another sanitizer build dir (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."

normal_frames=${1:-100000}
dragon_frames=${2:-30000}
seed=${SEED:-1}
build=${BUILD:-build-asan}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_SANITIZE=ON -DMF_BENCH=OFF >/dev/null
cmake --build "$build" --target mergefall -j "$(nproc 2>/dev/null || echo 2)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

status=0
for mode in normal dragon; do
  frames=$normal_frames
  [ "$mode" = dragon ] && frames=$dragon_frames
  log=$work/$mode.log
  echo "== $mode mode, $frames frames, seed $seed"
  start=$(date +%s)
  if "$build/mergefall" --headless --quiet --autoplay "$mode" --check --seed "$seed" \
      --frames "$frames" --data-dir "$work/$mode" --log "$log" 2>"$work/$mode.err"; then
    echo "   passed in $(( $(date +%s) - start )) s"
  else
    code=$?
    status=1
    echo "   FAILED (exit code $code; 4 is a broken invariant):"
    grep -h "^check: frame" "$log" || true
    # Whatever else the run said: sanitizer reports, leaks.
    grep -v "^check: frame" "$work/$mode.err" | tail -n 40 || true
  fi
  # A misspelt operation name only logs, and the game goes on without what it meant.
  if grep -h "has no operation" "$log" | sed 's/^/   FAILED: /' | grep .; then
    status=1
  fi
  grep -h "^check: [0-9]" "$log" | sed 's/^/   /' || true
  grep -h "^autoplay: done" "$log" | sed 's/^/   /' || true
  # Resident memory over the run, in MB, one sample per 10 000 frames.
  rss=$(sed -n 's/^autoplay: frame \([0-9]*\), rss \([0-9]*\) kB.*/\1:\2/p' "$log" |
        awk -F: '{ printf "%s%dk %.1f", (NR > 1 ? ", " : ""), $1 / 1000, $2 / 1024 }')
  [ -n "$rss" ] && echo "   resident MB by frame: $rss"
done
exit $status

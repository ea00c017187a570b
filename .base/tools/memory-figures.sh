#!/usr/bin/env bash
# Prints the memory figures of a headless autoplay match: resident memory and its peak, and
# what the painted-sprite cache holds, every 10 000 frames and when the match stops.
# Usage: tools/memory-figures.sh [BINARY] [FRAMES] [MODE] [SEED]
#   defaults: build/mergefall, 20000 frames, normal mode, seed 1
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/mergefall}")
frames=${2:-20000}
mode=${3:-normal}
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
"$bin" --headless --quiet --autoplay "$mode" --seed "$seed" --frames "$frames" \
  --data-dir "$work/data" --log "$work/log.txt" >"$work/stdout.txt" 2>&1 || {
  echo "memory-figures: the match failed:" >&2
  cat "$work/stdout.txt" >&2
  exit 1
}
echo "headless $mode match, seed $seed, $frames frames ($bin)"
# "autoplay: frame N, rss R kB, peak P kB, art S sprites A kB, ..." and the closing line.
sed -n -e 's/^autoplay: frame \([0-9]*\), \(rss [^,]*, peak [^,]*, art [^,]*\),.*/  frame \1: \2/p' \
  -e 's/^autoplay: memory at frame \([0-9]*\): \(.*\)/  at the end (frame \1): \2/p' "$work/log.txt"
grep -q "^autoplay: memory at frame" "$work/log.txt" || {
  echo "memory-figures: the log has no memory figures" >&2
  exit 1
}

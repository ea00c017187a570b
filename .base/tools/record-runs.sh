#!/usr/bin/env bash
# Records a fixed set of headless runs (the demo script, the screens script, autoplay in
# both modes for seeds 1-3, checked) into OUTDIR: every dump, store file, screenshot and
# log. Two recordings of the same behaviour are byte-identical: compare them with
#   diff -r OUT_BEFORE OUT_AFTER
# Usage: tools/record-runs.sh OUTDIR [BINARY] [FRAMES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
bin=$(realpath "${2:-$here/../build/mergefall}")
frames=${3:-20000}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

run_script() {
  local name=$1 script=$2
  local dir="$out/$name"
  mkdir -p "$dir/data"
  (cd "$dir" && "$bin" --headless --quiet --script "$script" --data-dir "$dir/data" \
     --log "$dir/log.txt" >"$dir/stdout.txt" 2>&1; echo "exit $?" >>"$dir/stdout.txt")
}
run_autoplay() {
  local mode=$1 seed=$2
  local dir="$out/autoplay-$mode-$seed"
  mkdir -p "$dir/data"
  "$bin" --headless --quiet --autoplay "$mode" --seed "$seed" --frames "$frames" --check \
    --data-dir "$dir/data" --log "$dir/log.txt" >"$dir/stdout.txt" 2>&1 || true
}

run_script demo "$here/demo.script" &
run_script screens "$here/runs/screens.script" &
for seed in 1 2 3; do
  run_autoplay normal "$seed" &
  run_autoplay dragon "$seed" &
done
wait
# The log's memory lines differ from build to build; everything else must not.
find "$out" -name log.txt -exec sed -i '/resident memory\|rss/d' {} +
echo "recorded into $out"

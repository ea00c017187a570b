#!/usr/bin/env bash
# Makes the README's screenshots from headless driver runs of the real game (scripts in
# tools/screenshots/), rendered at half the phone size and reduced to 256 colours, into
# docs/screenshots/. Rerun it after any change of the look and commit the pictures.
# Usage: tools/screenshots.sh [BINARY]   (default build/mergefall)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/mergefall}")
shots=$root/tools/screenshots
out=$root/docs/screenshots
command -v pngquant >/dev/null || { echo "screenshots: needs pngquant (tools/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SCRIPT LANG [BOARD]: runs SCRIPT in a fresh data dir and keeps the picture
# it takes. BOARD is a saved board (stage-board.json) to start from; such runs skip the
# first match's hint, which the other runs dismiss with their first drop.
shot() {
  local name=$1 script=$2 lang=$3 board=${4:-}
  local dir=$work/$name
  mkdir -p "$dir/data"
  if [[ -n $board ]]; then
    # The store holds the record as a string: the board goes in as JSON text.
    local text
    text=$(tr -d '\n' <"$shots/$board" | sed 's/\\/\\\\/g; s/"/\\"/g')
    printf '{\n  "dropHintSeen": "1",\n  "gameData": "%s"\n}\n' "$text" >"$dir/data/prefs.json"
  fi
  (cd "$dir" && "$bin" --headless --quiet --seed 3 --screen 375x667 --lang "$lang" \
     --script "$shots/$script" --data-dir "$dir/data") || {
    echo "screenshots: $script ($lang) failed"
    exit 1
  }
  local png
  png=$(sed -n 's/^screenshot //p' "$shots/$script" | tail -1)
  pngquant --force --strip --speed 1 --output "$out/$name.png" 256 "$dir/$png"
}

shot menu-en menu.script en
shot menu-zh menu.script zh
shot first-en first.script en
shot board-en board.script en
shot stage-zh stage.script zh stage-board.json
shot dragon-zh dragon.script zh
du -ch "$out"/*.png | tail -1
echo "screenshots: written to ${out#"$root"/}"

#!/usr/bin/env bash
# The Android launcher icons (android/app/src/main/res/mipmap-*/ic_launcher.png), painted
# by the game's own icon painter at each density's size. --check compares the committed
# ones with what the painter makes now and fails if one differs: run this script without
# it after a change of the icon, and commit the pictures.
# Usage: tools/android-icons.sh [--check] [BINARY]
set -euo pipefail
check=0
if [[ "${1:-}" == "--check" ]]; then check=1; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/mergefall}
res=$here/../android/app/src/main/res
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for density in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  name=${density%%:*} size=${density##*:}
  file=$res/mipmap-$name/ic_launcher.png
  "$bin" --write-icon "$size" "$tmp/icon.png"
  if ((check)); then
    if ! cmp -s "$tmp/icon.png" "$file"; then
      echo "android-icons: $file is not the game's icon at $size px; run tools/android-icons.sh" >&2
      status=1
    fi
  else
    mkdir -p "$(dirname "$file")"
    cp "$tmp/icon.png" "$file"
  fi
done
exit $status

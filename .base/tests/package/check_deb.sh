#!/usr/bin/env bash
# Builds the Debian package of a build dir into a scratch dir and checks that it holds
# what a desktop install needs and depends on the runtime packages. Installs nothing.
# Usage: check_deb.sh BUILD_DIR [CPACK]
set -euo pipefail
build=$1
cpack=${2:-cpack}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
}
debs=("$scratch"/mergefall_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: no mergefall_*.deb in $scratch"; ls "$scratch"; exit 1; }
deb=${debs[0]}

fail=0
files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for want in ./usr/bin/mergefall ./usr/share/applications/mergefall.desktop \
    ./usr/share/doc/mergefall/README.md \
    ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/mergefall.png; do
  grep -qxF "$want" <<<"$files" || { echo "FAIL: package lacks $want"; fail=1; }
done
# Nothing outside the prefix (a stray absolute install path would land in / on install).
if grep -v '^\./usr/' <<<"$files" | grep -vqx '\./\|\./usr/'; then
  echo "FAIL: files outside /usr:"; grep -v '^\./usr/' <<<"$files"; fail=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 fonts-wqy-microhei \
    libstdc++6 libc6; do
  # Whole names only: libsdl2-2.0-0 must not be satisfied by libsdl2-2.0-0-dev.
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$pkg" ||
    { echo "FAIL: Depends lacks $pkg: $depends"; fail=1; }
done
# The menu entry must start the installed command with the installed icon.
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/mergefall.desktop)
for line in 'Exec=mergefall' 'Icon=mergefall' 'Categories=Game;PuzzleGame;' 'Type=Application'; do
  grep -qxF "$line" <<<"$entry" || { echo "FAIL: desktop entry lacks \"$line\""; fail=1; }
done
# The icons are real pictures of their size (PNG header width and height).
dpkg-deb -x "$deb" "$scratch/root"
for size in 16 48 512; do
  png="$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/mergefall.png"
  dims=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
  want=$(printf '%08x%08x' "$size" "$size")
  [[ $dims == "$want" ]] || { echo "FAIL: $png is not ${size}x${size} ($dims)"; fail=1; }
done
"$scratch/root/usr/bin/mergefall" --version >/dev/null || { echo "FAIL: packed binary does not run"; fail=1; }

((fail == 0)) && echo "package ok: $(basename "$deb")"
exit "$fail"

#!/usr/bin/env bash
# Builds the Debian package of a build dir into a scratch dir and checks it as Debian
# would: lintian, desktop-file-validate and appstreamcli validate must report no error
# and no warning; it holds what a desktop install needs and depends on what the binary's
# symbols need. Installs nothing.
# Usage: check_deb.sh BUILD_DIR [CPACK] [--hardened]
#   --hardened: the build took Debian's build flags (MF_DEBIAN_FLAGS), so lintian's
#   hardening notes count as failures too.
set -euo pipefail
build=$1
cpack=${2:-cpack}
hardened=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for tool in lintian desktop-file-validate appstreamcli dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh --dev installs it)"; exit 1; }
done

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
for want in ./usr/games/mergefall ./usr/share/applications/mergefall.desktop \
    ./usr/share/man/man6/mergefall.6.gz ./usr/share/metainfo/org.mergefall.MergeFall.metainfo.xml \
    ./usr/share/doc/mergefall/{README.md,copyright,changelog.gz} \
    ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/mergefall.png; do
  grep -qxF "$want" <<<"$files" || { echo "FAIL: package lacks $want"; fail=1; }
done
# Nothing outside the prefix (a stray absolute install path would land in / on install).
if grep -v '^\./usr/' <<<"$files" | grep -vqx '\./\|\./usr/'; then
  echo "FAIL: files outside /usr:"; grep -v '^\./usr/' <<<"$files"; fail=1
fi

# Lintian: no error or warning; with Debian's flags not even a hardening note. Its tags
# are "X: package: tag ..." with X one of E, W, I, P; its own complaint about root is not one.
lintian_out=$(lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
bad=$(grep -E '^[EW]: ' <<<"$lintian_out" || true)
if [[ $hardened == --hardened ]]; then
  bad+=$(grep -E '^I: .*hardening-' <<<"$lintian_out" || true)
fi
[[ -z $bad ]] || { echo "FAIL: lintian:"; echo "$bad"; fail=1; }

dpkg-deb -x "$deb" "$scratch/root"
entry_file=$scratch/root/usr/share/applications/mergefall.desktop
validate=$(desktop-file-validate "$entry_file" 2>&1) || true
[[ -z $validate ]] || { echo "FAIL: desktop-file-validate:"; echo "$validate"; fail=1; }
metainfo=$scratch/root/usr/share/metainfo/org.mergefall.MergeFall.metainfo.xml
if ! as_out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
    grep -qE '^[EW]: ' <<<"$as_out"; then
  echo "FAIL: appstreamcli validate:"; echo "$as_out"; fail=1
fi
# The metainfo names the release being packed.
version=$(dpkg-deb -f "$deb" Version)
grep -qF "<release version=\"$version\"" "$metainfo" ||
  { echo "FAIL: the metainfo has no release $version"; fail=1; }

# Depends: the runtime packages at the versions the binary's symbols need
# (SDL_GetWindowSizeInPixels came with SDL 2.26.0, TTF_SetFontSize with SDL_ttf 2.0.18).
depends=$(dpkg-deb -f "$deb" Depends)
version_of() {
  sed 's/, */\n/g' <<<"$depends" | sed -n "s/^$1 (>= \([^)]*\))\$/\1/p"
}
for pkg in libsdl2-image-2.0-0 libbox2d2 libstdc++6 libc6; do
  # Whole names only: libsdl2-2.0-0 must not be satisfied by libsdl2-2.0-0-dev.
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$pkg" ||
    { echo "FAIL: Depends lacks $pkg: $depends"; fail=1; }
done
sed 's/, */\n/g' <<<"$depends" | grep -qxF fonts-wqy-microhei ||
  { echo "FAIL: Depends lacks fonts-wqy-microhei: $depends"; fail=1; }
for need in "libsdl2-2.0-0 2.26.0" "libsdl2-ttf-2.0-0 2.0.18"; do
  set -- $need
  have=$(version_of "$1")
  if [[ -z $have ]] || ! dpkg --compare-versions "$have" ge "$2"; then
    echo "FAIL: Depends needs $1 (>= $2): $depends"; fail=1
  fi
done

# The menu entry starts the installed binary, under the game's categories.
for line in 'Exec=/usr/games/mergefall' 'Icon=mergefall' 'Categories=Game;LogicGame;' \
    'Type=Application'; do
  grep -qxF "$line" "$entry_file" || { echo "FAIL: desktop entry lacks \"$line\""; fail=1; }
done
# The icons are real pictures of their size (PNG header width and height).
for size in 16 48 512; do
  png="$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/mergefall.png"
  dims=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
  want=$(printf '%08x%08x' "$size" "$size")
  [[ $dims == "$want" ]] || { echo "FAIL: $png is not ${size}x${size} ($dims)"; fail=1; }
done
"$scratch/root/usr/games/mergefall" --version >/dev/null || { echo "FAIL: packed binary does not run"; fail=1; }

((fail == 0)) && echo "package ok: $(basename "$deb")"
exit "$fail"

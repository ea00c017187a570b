#!/usr/bin/env bash
# Builds the libraries of the browser build once, from the Debian source packages pinned
# in tools/web/libs.lock, with Debian's emscripten, into a cache outside the work tree:
#   ${MF_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/mergefall-web}/<key>/prefix
# The key covers the pins, this script and the compiler, so the cache is reused until one
# of them changes. Prints the prefix as its last line.
#
# The system's apt configuration is not touched: a private apt directory lists Debian's
# source entries (the same mirrors as the system's binary ones, signed the same way), and
# `apt-get source --download-only` fetches exactly the pinned versions. Each .dsc must
# match its pinned SHA-256; dpkg-source then checks every tarball against the .dsc.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lock=$here/libs.lock
jobs=${MF_WEB_JOBS:-4}

command -v emcmake >/dev/null || { echo "build-libs: emscripten is missing (tools/setup.sh --web)" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools need Debian's acorn

compiler=$(emcc --version 2>/dev/null | head -n 1)
key=$( { cat "$lock" "$0"; echo "$compiler"; } | sha256sum | cut -c1-16)
root=${MF_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mergefall-web}
cache=$root/$key
if [[ -f $cache/done ]]; then
  echo "$cache/prefix"
  exit 0
fi

mkdir -p "$root"
work=$(mktemp -d "$root/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/src" "$prefix"

# Debian's binary entries of the system, as source entries.
sources=()
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] && grep -q 'debian' "$f" && sources+=("$f")
done
if ((${#sources[@]} == 0)); then
  echo "build-libs: no Debian .sources file in /etc/apt/sources.list.d" >&2
  exit 1
fi
n=0
for f in "${sources[@]}"; do
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/src$n.sources"
  n=$((n + 1))
done
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$work/apt/parts"
          -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root)
echo "build-libs: fetching Debian's source lists" >&2
apt-get "${apt_opts[@]}" update -qq >&2

# Fetch, check and unpack every pinned package.
declare -A dir_of
while read -r name version sum; do
  [[ -z $name || $name == \#* ]] && continue
  echo "build-libs: $name $version" >&2
  (cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only -qq "$name=$version" >&2)
  dsc=$work/src/${name}_${version#*:}.dsc
  [[ -f $dsc ]] || { echo "build-libs: $name: no $dsc after the download" >&2; exit 1; }
  got=$(sha256sum "$dsc" | cut -d' ' -f1)
  if [[ $got != "$sum" ]]; then
    echo "build-libs: $name $version: .dsc has SHA-256 $got, the pin says $sum" >&2
    exit 1
  fi
  dir_of[$name]=$work/src/$name
  (cd "$work/src" && dpkg-source --require-strong-checksums -x "$dsc" "$name" >/dev/null 2>&1) || {
    echo "build-libs: $name: unpacking failed (a tarball not as its .dsc says?)" >&2
    exit 1
  }
done <"$lock"

flags="-O2 -DNDEBUG"
cmake_lib() {  # source dir, build dir, cmake options...
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
}

echo "build-libs: building SDL2" >&2
cmake_lib "${dir_of[libsdl2]}" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
echo "build-libs: building FreeType" >&2
cmake_lib "${dir_of[freetype]}" "$work/b-freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
echo "build-libs: building SDL2_ttf" >&2
cmake_lib "${dir_of[libsdl2-ttf]}" "$work/b-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
echo "build-libs: building SDL2_image (PNG only)" >&2
# stb reads PNG and SDL_image's own encoder writes it: no libpng or zlib to build.
cmake_lib "${dir_of[libsdl2-image]}" "$work/b-image" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_JPG_SAVE=OFF
echo "build-libs: building Box2D" >&2
cmake_lib "${dir_of[box2d]}" "$work/b-box2d" -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF

echo "build-libs: building Google Benchmark" >&2
# Its version comes from git, which a source package has not: the package's own then.
cmake_lib "${dir_of[benchmark]}" "$work/b-benchmark" -DGIT_VERSION=0.0.0 \
  -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
  -DBENCHMARK_ENABLE_LTO=OFF

cp "$lock" "$prefix/libs.lock"
rm -rf "$cache"
mkdir -p "$cache"
mv "$prefix" "$cache/prefix"
touch "$cache/done"
echo "build-libs: libraries in $cache/prefix" >&2
echo "$cache/prefix"

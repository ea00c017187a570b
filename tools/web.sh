#!/usr/bin/env bash
# The browser build of the game (WebAssembly, beside the native build in build/).
#   tools/web.sh               builds the page into build-web/page
#   tools/web.sh serve [PORT]  builds it, then serves it on 127.0.0.1 (port 8080 by default)
#   tools/web.sh test          builds it, then tests it in headless Chromium
# The libraries come from pinned Debian source packages, built once into a cache outside
# the work tree (tools/web/build-libs.sh). MF_WEB_JOBS caps the build's jobs (at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,7s/^# \{0,1\}//p' "$0"; }
cmd=${1:-build}
case $cmd in
  build | serve | test) ;;
  -h | --help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

if [[ $cmd == test ]]; then tools/setup.sh --dev; else tools/setup.sh --web; fi
# emscripten's tools need Debian's node modules when the node on PATH is another one.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${MF_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
((jobs > 4)) && jobs=4

prefix=$(MF_WEB_JOBS=$jobs tools/web/build-libs.sh | tail -n 1)
# New libraries (a pin changed): configure afresh, or the cache keeps finding the old ones.
if [[ -f build-web/CMakeCache.txt ]] && ! grep -qxF "MF_WEB_LIBS:PATH=$prefix" build-web/CMakeCache.txt; then
  rm -f build-web/CMakeCache.txt
fi
emcmake cmake -S . -B build-web -DMF_WEB_LIBS:PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build-web -j "$jobs"

case $cmd in
  build)
    echo "web: the page is in build-web/page; tools/web.sh serve serves it"
    ;;
  serve)
    exec node tools/web/serve.js build-web/page "${2:-8080}"
    ;;
  test)
    echo "== browser build: the font against the game's texts"
    MF_WEB_FONT=$PWD/build-web/page/mergefall.ttf /usr/bin/python3 -m unittest discover -s tools/web/tests
    echo "== browser build: the page in headless Chromium"
    (cd tools/web && node --test --test-concurrency=1 tests/)
    ;;
esac

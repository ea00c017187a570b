#!/usr/bin/env bash
# The Android build check: builds the Android app's native library from
# android/app/src/main/cpp/CMakeLists.txt as the NDK would (see toolchain.cmake), against
# stand-ins of the libraries' source trees (standins/), then checks that every library the
# activity loads was built as a shared library and that the game's library exports the
# entries SDL's activity and the VM look up.
# Usage: tests/android/check.sh SOURCE_DIR BUILD_DIR [JOBS]
set -euo pipefail
src=$(realpath "$1")
out=$2
jobs=${3:-2}
here=$src/tests/android
mkdir -p "$out/ndk"
out=$(realpath "$out")

# The NDK's libandroid.so: the game calls none of it, but links it.
if [ ! -e "$out/ndk/libandroid.so" ]; then
  clang -shared -o "$out/ndk/libandroid.so" "$here/standins/sdl2_none.c"
fi

# Configured afresh each time, and the libraries linked again, so a setting cached or a
# library left by an earlier run can hide nothing.
rm -f "$out/build/CMakeCache.txt"
[ -d "$out/build" ] && find "$out/build" -name 'lib*.so' -delete
cmake -S "$src/android/app/src/main/cpp" -B "$out/build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DMF_NDK_STANDIN_LIBS="$out/ndk" \
  -DMF_SDL2_DIR="$here/standins/sdl2" -DMF_SDL2_IMAGE_DIR="$here/standins/sdl2_image" \
  -DMF_SDL2_TTF_DIR="$here/standins/sdl2_ttf" -DMF_BOX2D_DIR="$here/standins/box2d" \
  -DMF_JSON_DIR="$here/standins/json" >"$out/configure.log" ||
  { cat "$out/configure.log"; exit 1; }
cmake --build "$out/build" -j "$jobs"

# The libraries MergefallActivity.getLibraries() names, each a shared library of the build.
activity=$src/android/app/src/main/java/org/mergefall/game/MergefallActivity.java
libs=$(sed -n '/getLibraries/,/}/s/.*new String\[\] *{\(.*\)}.*/\1/p' "$activity" | tr ',' '\n' | tr -d '" ')
if [ -z "$libs" ]; then
  echo "check: no library names found in getLibraries() of $activity" >&2
  exit 1
fi
status=0
for lib in $libs; do
  if [ -z "$(find "$out/build" -name "lib$lib.so" -print -quit)" ]; then
    echo "check: the activity loads \"$lib\" but the build makes no lib$lib.so" >&2
    status=1
  fi
done
exports=$(nm -D --defined-only "$out/build/libmain.so" | awk '{ print $3 }')
for sym in SDL_main JNI_OnLoad; do
  if ! grep -qx "$sym" <<<"$exports"; then
    echo "check: libmain.so does not export $sym" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "check: the Android library builds and links; it loads as $(echo $libs)"
exit $status

#!/usr/bin/env bash
# Installs what is missing (tools/setup.sh --dev), builds the game twice (plain with
# Debian's build flags, whose package the tests check with lintian, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test of both builds
# through ctest (the format check among them), clang-tidy over the engine after the
# plain build, builds the browser version and tests it in headless Chromium
# (tools/web.sh test), builds the tests that run threads with ThreadSanitizer and runs
# them, then runs each fuzz target for a bounded time (MF_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --dev

jobs=$(nproc 2>/dev/null || echo 2)
# The builds (plain, sanitizers, threads, browser, fuzzing) take about 7 GB; a full disk
# shows only as odd compiler and linker errors.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ "${free_kb:-0}" -lt $((8 * 1024 * 1024)) ]; then
  echo "test.sh: warning: only $((free_kb / 1024)) MB free here; the builds need about 7 GB" >&2
fi
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain build (Debian's build flags, as the package is built)"
run_build build -DMF_TESTS=ON -DMF_DEBIAN_FLAGS=ON
echo "== clang-tidy over the engine"
tools/tidy.sh build "$jobs"
echo "== browser build (its tests compare the page with build/mergefall)"
MF_NATIVE_BINARY=$PWD/build/mergefall tools/web.sh test
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  run_build build-asan -DMF_SANITIZE=ON -DMF_BENCH=OFF -DMF_TESTS=ON -DMF_DEBIAN_FLAGS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"  # line tables suffice for its reports
echo "== thread sanitizer build (the tests that run threads)"
# Only what runs threads, so it stays short: the store, the log, the drawing threads, the
# bot in a window drawn on the CPU, and the JNI host's floods from Java threads.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_TSAN=ON -DMF_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build-tsan -j "$jobs" --target thread_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 600 \
  -R '^(StoreTest\.|LogTest\.LinesFromThreads|DrawThreads\.|Soak\.TheBotPlaysAWindowDrawnOnTheCpu$|JniHost)'
echo "== fuzzing the parsers of outside input (${MF_FUZZ_SECONDS:-60} s a target)"
tools/fuzz.sh "${MF_FUZZ_SECONDS:-60}"
echo "== all tests passed"

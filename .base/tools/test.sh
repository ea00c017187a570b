#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs every test of both builds through ctest, then
# runs each fuzz target for a bounded time (MF_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --dev

jobs=$(nproc 2>/dev/null || echo 2)
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain build"
run_build build
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  run_build build-asan -DMF_SANITIZE=ON -DMF_BENCH=OFF
echo "== fuzzing the parsers of outside input (${MF_FUZZ_SECONDS:-60} s a target)"
tools/fuzz.sh "${MF_FUZZ_SECONDS:-60}"
echo "== all tests passed"

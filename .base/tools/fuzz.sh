#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and fuzzes every parser of outside input.
#
#   tools/fuzz.sh [SECONDS]   each target for SECONDS (default 60), one after another, on a
#                             copy of fuzz/corpus/ in build-fuzz/ (the repo's corpus does not
#                             grow); fails when any target finds a crash, hang, leak or
#                             broken invariant. CI runs this.
#   tools/fuzz.sh --long      all targets at once until interrupted (Ctrl-C); findings do
#                             not stop a target. Afterwards the inputs that reach new code
#                             are merged into fuzz/corpus/ (-merge=1), to be committed.
#
# A finding leaves its input in build-fuzz/<mode>/<target>/artifacts/. Reproduce it with
# `build-fuzz/fuzz/<target>_fuzz FILE`; once understood, copy the minimal input into
# fuzz/corpus/<target>/ so every later run tries it first.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=short
seconds=60
case "${1:-}" in
  "") ;;
  --long) mode=long ;;
  *[!0-9]* | 0)
    echo "usage: tools/fuzz.sh [SECONDS | --long]" >&2
    exit 2
    ;;
  *) seconds=$1 ;;
esac

tools/setup.sh --dev

build=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_FUZZ=ON \
  -DMF_SANITIZE=ON -DMF_BENCH=OFF -DMF_WERROR=OFF >/dev/null
if ! cmake --build "$build" --target fuzz_targets -j "$jobs" >"$build/build.log" 2>&1; then
  grep -E "error|Error" "$build/build.log" | head -40
  echo "fuzz: the build failed, see $build/build.log"
  exit 1
fi

# target, its corpus folder, its dictionary
targets=(
  "store_fuzz store json"
  "game_data_fuzz game_data json"
  "script_fuzz script script"
  "messages_fuzz messages messages"
)
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
common=(-timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1)

# One line of figures from libFuzzer's final stats.
figures() {
  local log=$1
  local execs rate
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  echo "${execs:-?} execs, ${rate:-?} exec/s"
}

if [[ $mode == short ]]; then
  passed=0 failed=0
  for t in "${targets[@]}"; do
    read -r name corpus dict <<<"$t"
    work=$build/short/$name
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -R "fuzz/corpus/$corpus/." "$work/corpus/"
    if "$build/fuzz/$name" "${common[@]}" -max_total_time="$seconds" \
      -dict="fuzz/dict/$dict.dict" -artifact_prefix="$work/artifacts/" "$work/corpus" \
      >"$work/log" 2>&1; then
      echo "fuzz: $name ok ($(figures "$work/log"))"
      passed=$((passed + 1))
    else
      echo "fuzz: $name FAILED; input in $work/artifacts/, log $work/log:"
      grep -E "invariant broken|runtime error|terminate called|what\(\)|ERROR|SUMMARY|Test unit written" "$work/log" | head -20 || true
      failed=$((failed + 1))
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  ((failed == 0))
  exit
fi

# --long: each target in its own fork-mode supervisor, so one finding does not end it.
pids=()
for t in "${targets[@]}"; do
  read -r name corpus dict <<<"$t"
  work=$build/long/$name
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -R "fuzz/corpus/$corpus/." "$work/corpus/"
  "$build/fuzz/$name" "${common[@]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -dict="fuzz/dict/$dict.dict" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
  echo "fuzz: $name running (log $work/log)"
done
echo "fuzz: press Ctrl-C to stop and merge the new inputs into fuzz/corpus/"
trap 'kill -TERM "${pids[@]}" 2>/dev/null || true' INT TERM
wait "${pids[@]}" || true
wait "${pids[@]}" 2>/dev/null || true
trap - INT TERM

found=0
for t in "${targets[@]}"; do
  read -r name corpus dict <<<"$t"
  work=$build/long/$name
  before=$(find "fuzz/corpus/$corpus" -type f | wc -l)
  "$build/fuzz/$name" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$work/artifacts/" "fuzz/corpus/$corpus" "$work/corpus" \
    >"$work/merge.log" 2>&1 ||
    echo "fuzz: $name: merge failed, see $work/merge.log"
  after=$(find "fuzz/corpus/$corpus" -type f | wc -l)
  findings=$(find "$work/artifacts" -type f | wc -l)
  found=$((found + findings))
  echo "fuzz: $name: $((after - before)) new corpus inputs, $findings findings in $work/artifacts/"
done
((found == 0))

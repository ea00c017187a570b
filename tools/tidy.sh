#!/usr/bin/env bash
# Runs clang-tidy (the repo's .clang-tidy) over the engine's sources, with the compile
# commands of a configured build (CMAKE_EXPORT_COMPILE_COMMANDS is on). Prints what it
# finds and fails if there is anything. The game wing keeps the rules' names, so only
# engine/ is checked; its headers are checked through the sources that include them.
# Usage: tools/tidy.sh [BUILD_DIR] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "tidy.sh: clang-tidy not found (tools/setup.sh --dev installs it)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: $build/compile_commands.json missing: configure the build first" >&2
  exit 2
fi
mapfile -t files < <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" |
  sed 's/^"file": *"//; s/"$//' | grep "^$root/engine/src/" | sort -u)
if ((${#files[@]} == 0)); then
  echo "tidy.sh: no engine sources in $build/compile_commands.json" >&2
  exit 2
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The build's own flags are GCC's: clang does not know a few of its warnings.
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    >"$out" 2>/dev/null || status=$?
if ((status != 0)) || grep -q "warning:\|error:" "$out"; then
  cat "$out"
  echo "tidy.sh: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "tidy.sh: ${#files[@]} engine sources clean"

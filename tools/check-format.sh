#!/usr/bin/env bash
# Every C++ file of the repo is as the repo's .clang-format (clang-format 14) writes it.
# Prints the files that are not, with the first differences, and fails if there is one.
# tools/check-format.sh --fix rewrites them instead.
# Usage: tools/check-format.sh [--fix] [SOURCE_DIR]
set -euo pipefail
fix=0
if [[ "${1:-}" == "--fix" ]]; then fix=1; shift; fi
root=$(realpath "${1:-$(cd "$(dirname "$0")/.." && pwd)}")
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format.sh: clang-format not found (tools/setup.sh installs it)" >&2
  exit 2
fi
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.cc' '*.hpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else  # a source tree without git: everything but build trees
  mapfile -t files < <(find . -path './build*' -prune -o \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -type f -print | sort)
fi
diffs=$(mktemp)
trap 'rm -f "$diffs"' EXIT
bad=0
for f in "${files[@]}"; do
  if ((fix)); then
    "$format" -i "$f"
  elif ! diff -u "$f" <("$format" "$f") >"$diffs" 2>&1; then
    echo "$f: not formatted:"
    head -n 20 "$diffs"
    bad=1
  fi
done
if ((bad)); then
  echo "check-format.sh: run tools/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted"

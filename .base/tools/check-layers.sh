#!/usr/bin/env bash
# The game's layers include one way only: a folder may include headers of its own layer
# and of the layers below it, never of one above. Prints every include that breaks this
# and fails if there is one.
# Usage: tools/check-layers.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Each game folder and its layer, bottom up.
declare -A layer=(
  [data]=1
  [platform]=2
  [match]=3 [balls]=3 [dragon]=3
  [screens]=4 [economy]=4
  [scenes]=5 [host]=5
  [app]=6
)

bad=0
for dir in "${!layer[@]}"; do
  [ -d "$root/$dir" ] || continue
  while IFS=: read -r file line text; do
    inc=${text#*\"}
    inc=${inc%%\"*}
    top=${inc%%/*}
    [ -n "${layer[$top]:-}" ] || continue  # engine and system headers
    if ((layer[$top] > layer[$dir])); then
      echo "${file#"$root"/}:$line: includes $inc, a layer above $dir/"
      bad=1
    fi
  done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$dir" || true)
done
exit $bad

#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it. The folders,
# lowest first; each may include itself and those before it.
set -euo pipefail
cd "$(dirname "$0")/.."
LAYERS=(platform project texts clocks link testcontrol shell ui app)
# The string-table generator sits beside the bottom layer.
declare -A LEVEL=([resources]=0)
for i in "${!LAYERS[@]}"; do LEVEL[${LAYERS[$i]}]=$i; done

status=0
for dir in "${!LEVEL[@]}"; do
  [[ -d $dir ]] || continue
  own=${LEVEL[$dir]}
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${rest#*:}")
    [[ -n ${LEVEL[$target]+x} ]] || continue
    if (( LEVEL[$target] > own )); then
      echo "$file:$line: $dir/ includes $target/, which lies above it" >&2
      status=1
    fi
  done < <(grep -rnE '^\s*#\s*include "[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' --include='*.in' || true)
done
if (( status == 0 )); then echo "layers: no upward include"; fi
exit $status

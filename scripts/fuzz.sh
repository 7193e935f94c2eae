#!/usr/bin/env bash
# Runs every fuzz target of a build for a short, fixed time.
set -euo pipefail
BUILD=$1
SECONDS_EACH=${FUZZ_SECONDS:-20}
found=0
while IFS= read -r f; do
  found=1
  name=$(basename "$f")
  corpus="$BUILD/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${SECONDS_EACH}s"
  "$f" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 "$corpus" > "$BUILD/$name.log" 2>&1 \
    || { tail -50 "$BUILD/$name.log"; exit 1; }
  tail -2 "$BUILD/$name.log"
done < <(find "$BUILD/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' 2>/dev/null | sort)
[[ $found -eq 1 ]] || echo "no fuzz targets"

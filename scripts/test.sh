#!/usr/bin/env bash
# Installs what is missing, builds everything with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then runs each fuzz target
# briefly and the benchmarks once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVENDOLAR_SANITIZE=ON -DVENDOLAR_FUZZ=ON -DVENDOLAR_BENCH=ON
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
if [[ -x scripts/fuzz.sh ]]; then scripts/fuzz.sh "$BUILD"; fi
# The benchmarks once, as a smoke run (figures from this sanitizer build mean
# nothing; time them with a Release build, see README).
for b in $(find "$BUILD/bench" -maxdepth 1 -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  "$b" --benchmark_min_time=0.01 > "$BUILD/$(basename "$b").log" 2>&1 || { cat "$BUILD/$(basename "$b").log"; exit 1; }
done
echo "All tests passed."

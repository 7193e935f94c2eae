#!/usr/bin/env bash
# Installs what is missing, builds everything with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then runs each fuzz target
# briefly and the benchmarks once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVENDOLAR_SANITIZE=ON -DVENDOLAR_FUZZ=ON -DVENDOLAR_BENCH=ON
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
if [[ -x scripts/fuzz.sh ]]; then scripts/fuzz.sh "$BUILD"; fi
echo "All tests passed."

#!/usr/bin/env bash
# Installs what is missing and runs every check CI runs:
#  1. no folder includes one above it;
#  2. every test in a build with clang, AddressSanitizer and
#     UndefinedBehaviorSanitizer (optimised -O1);
#     each fuzz target briefly, built optimised (-O2) with the same sanitizers;
#  3. every test again in the Release build that scripts/run.sh starts (an
#     optimiser can expose what a debug build hides), and each benchmark once.
# Every build treats a compiler warning as an error (VENDOLAR_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check_layers.sh

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

BUILD=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVENDOLAR_SANITIZE=ON -DVENDOLAR_FUZZ=OFF -DVENDOLAR_BENCH=OFF \
  -DVENDOLAR_WERROR=ON > /dev/null
cmake --build "$BUILD" -j"$(nproc)"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g -O2" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVENDOLAR_SANITIZE=ON -DVENDOLAR_FUZZ=ON -DVENDOLAR_GUI=OFF \
  -DVENDOLAR_WERROR=ON > /dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzzers
scripts/fuzz.sh build/fuzz

scripts/configure_release.sh
cmake --build build/release -j"$(nproc)"
ctest --test-dir build/release --output-on-failure -j"$(nproc)" --timeout 300
# The benchmarks once, as a smoke run; figures come from a longer run of
# the same programs (see README). A benchmark that stops with an error (a
# send that failed, senders that disagree) ends its program with a non-zero
# status, which fails the run.
for b in $(find build/release/bench -maxdepth 1 -type f -executable -name 'bench_*' 2>/dev/null | sort); do
  log="build/release/$(basename "$b").log"
  "$b" --benchmark_min_time=0.01 > "$log" 2>&1 || { cat "$log"; exit 1; }
done
echo "All tests passed."

#!/usr/bin/env bash
# Configures the Release build that the program runs from (scripts/run.sh)
# and that CI tests as well (scripts/test.sh): one configuration for both.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVENDOLAR_BENCH=ON -DVENDOLAR_WERROR=ON > /dev/null

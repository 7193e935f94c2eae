#!/usr/bin/env bash
# Installs what is missing, builds the program and the demo project
# (examples/demo.nbt), and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# clang, as for the tests: scripts/deps.sh installs no other compiler.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build/release -j"$(nproc)" --target vendolar demo_project
exec build/release/app/vendolar "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the program and the demo project
# (examples/demo.nbt) and the simulated central unit, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/configure_release.sh
cmake --build build/release -j"$(nproc)" --target vendolar demo_project central_sim
exec build/release/app/vendolar "$@"

#!/usr/bin/env bash
# Runs the Release test suite again and again while every core is busy, to
# find tests that depend on the machine's speed.
#
#   scripts/stress_tests.sh [ROUNDS]    (default 5)
#
# Builds build/release as scripts/test.sh does, starts one busy loop per core
# (stopped again on exit, whatever the exit), and runs `ctest -j(2 x cores)`
# ROUNDS times. Stops at the first failing round, prints what failed and
# exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${1:-5}
case "$ROUNDS" in
  '' | *[!0-9]*) echo "usage: $0 [ROUNDS]" >&2; exit 2 ;;
esac
CORES=$(nproc)
JOBS=$((CORES * 2))

scripts/configure_release.sh
cmake --build build/release -j"${BUILD_JOBS:-$CORES}"

export QT_QPA_PLATFORM=offscreen

LOAD_PIDS=()
stop_load() {
  local pid
  for pid in "${LOAD_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${LOAD_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  LOAD_PIDS=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$CORES"); do
  # A busy loop in a shell of its own: killing it by its id ends it.
  bash -c 'while :; do :; done' &
  LOAD_PIDS+=("$!")
done
echo "Load: ${#LOAD_PIDS[@]} busy loops (pids ${LOAD_PIDS[*]})."

LOG=build/release/stress_tests.log
for round in $(seq "$ROUNDS"); do
  start=$(date +%s)
  if ctest --test-dir build/release --output-on-failure -j"$JOBS" --timeout 300 > "$LOG" 2>&1; then
    echo "Round $round of $ROUNDS passed ($(grep -E 'tests passed' "$LOG" | tail -1), $(($(date +%s) - start)) s)."
  else
    echo "Round $round of $ROUNDS FAILED ($(($(date +%s) - start)) s):"
    # What the failing tests reported, then ctest's summary.
    grep -E -A8 '^/.*:[0-9]+: Failure$' "$LOG" | head -80 || true
    sed -n '/tests passed/,$p' "$LOG"
    echo "Full log: $LOG"
    exit 1
  fi
done
echo "All $ROUNDS rounds passed under load."

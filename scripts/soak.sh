#!/usr/bin/env bash
# The one-hour soak: the autonomous player wins game after game (Grimby on, a restart from the
# victory panel after each) for an hour of simulated time, built with the address and
# undefined-behaviour sanitizers (preset "asan"). Fails on any sanitizer report, a leak at
# exit, a game not won, or live-heap growth above 2 MB between the first minute and the end.
# Not part of scripts/test.sh; it takes several minutes.
#
#   scripts/soak.sh            # 3600 s simulated, seed 3
#   scripts/soak.sh 600 7      # 10 minutes simulated, seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target reliability_soak -j "$(nproc)"
# A smaller quarantine than the default keeps the resident figure readable; use-after-free
# within the last 64 MB of frees is still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64:detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
build/asan/tests/reliability/soak/reliability_soak "${1:-3600}" "${2:-3}"

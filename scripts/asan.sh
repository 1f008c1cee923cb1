#!/usr/bin/env bash
# The whole test suite under the address and undefined-behaviour sanitizers (preset "asan"),
# leak checking included. What the in-process JVM keeps for its life is suppressed in
# scripts/lsan-suppressions.txt, which says why each entry cannot hide a leak of ours; the test
# preset passes it to every test. Mesa's memory is not suppressed: the drawing test programs keep
# its libraries loaded to the end instead (tests/support/KeepGlDriverLoaded.cpp).
# Not part of scripts/test.sh: it takes several times as long.
#
#   scripts/asan.sh          # build and run, as many tests at once as there are cores
#   scripts/asan.sh 2        # two at a time
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
start=$(date +%s)
status=0
ctest --preset asan -j "$jobs" || status=$?
echo "asan: the suite took $(( $(date +%s) - start )) s with $jobs at a time"
exit "$status"

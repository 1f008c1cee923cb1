#!/usr/bin/env bash
# The whole test suite under the address and undefined-behaviour sanitizers (preset "asan"),
# leak checking included. Leaks that third-party libraries make by design (the in-process
# JVM, Mesa's software renderer, fontconfig) are suppressed in scripts/lsan-suppressions.txt,
# which says why each entry cannot hide a leak of ours; the test preset passes it to every test.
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

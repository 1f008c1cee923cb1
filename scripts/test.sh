#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
# Each libFuzzer target for 10 s (time budget) before the tests; a finding fails the run, and
# its lines are repeated after CTest's summary so that the end of the output shows it.
fuzz_status=0
scripts/fuzz.sh 10 2>&1 | tee build/fuzz-summary.log || fuzz_status=$?
ctest --preset default -j "$(nproc)"
if [ "$fuzz_status" -ne 0 ]; then
    echo "The tests passed, but fuzzing did not:"
    grep -E '^fuzz|^    |rror' build/fuzz-summary.log | tail -n 30
    exit 1
fi

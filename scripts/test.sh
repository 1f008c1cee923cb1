#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Ninja for the build folders this makes (CI's are new; one that exists keeps its generator):
# it schedules the three builds' files across the cores with less overhead than make.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
    export CMAKE_GENERATOR=Ninja
fi
scripts/build.sh default
# Each libFuzzer target for 10 s (time budget) before the tests; a finding fails the run, and
# its lines are repeated after CTest's summary so that the end of the output shows it.
fuzz_status=0
scripts/fuzz.sh 10 2>&1 | tee build/fuzz-summary.log || fuzz_status=$?
# The Android native project with the arm64 stand-in for the NDK, its checks, and the scenario
# suite on that build under emulation; a failure is repeated after CTest's summary too.
android_status=0
scripts/test-android.sh 2>&1 | tee build/android-summary.log || android_status=$?
ctest --preset default -j "$(nproc)"
if [ "$android_status" -ne 0 ]; then
    echo "The tests passed, but the Android build's checks did not:"
    grep -E 'rror|Failed|FAILED|exports|outside|names CMake' build/android-summary.log | tail -n 30
fi
if [ "$fuzz_status" -ne 0 ]; then
    echo "The tests passed, but fuzzing did not:"
    grep -E '^fuzz|^    |rror' build/fuzz-summary.log | tail -n 30
fi
[ "$fuzz_status" -eq 0 ] && [ "$android_status" -eq 0 ]

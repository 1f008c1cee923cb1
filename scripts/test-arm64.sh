#!/usr/bin/env bash
# Every test of the arm64 build, under qemu-aarch64-static: the Android project's tree
# (android/app/src/main/cpp, preset android-arm64) with all its test programs, in its own build
# folder with the desktop's downloader (libcurl), so that the download tests run too. Longer
# than scripts/test-android.sh, which the test command runs; not part of scripts/test.sh.
# Tests of the desktop window and drawing are not in a GRIMBY_WINDOW=OFF build.
#
#   scripts/test-arm64.sh [CTEST ARGS...]     # e.g. -R Scene
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/setup.sh
cmake -S android/app/src/main/cpp --preset android-arm64 -B build/arm64-full -DGRIMBY_DOWNLOADER=curl >/dev/null
cmake --build build/arm64-full -j "$jobs"
ctest --test-dir build/arm64-full -j "$jobs" --output-on-failure --no-tests=error "$@"

#!/usr/bin/env bash
# The Android native project, as Gradle would configure it (android/app/src/main/cpp), built
# with Debian's arm64 cross compiler standing in for the NDK's (preset android-arm64): the
# phone's library libgrimby.so and an arm64 `grimby sim`. Then its checks (what the library
# exports, that only the sysroot reached the build, the CMake versions named, an APK's layout),
# the headless scenario suite and the tests of the downloader that build has run on the arm64
# build under qemu-aarch64-static. Part of scripts/test.sh;
# scripts/test-arm64.sh runs every test of the arm64 build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/setup.sh
cmake -S android/app/src/main/cpp --preset android-arm64 >/dev/null
cmake --build build/android-arm64 -j "$jobs" --target grimby_android grimby android_exports_leak engine_net_tests
lib=build/android-arm64/libgrimby.so
# Gradle strips the library when it packs it; the APK check packs the stripped one too.
aarch64-linux-gnu-strip --strip-unneeded -o "$lib.stripped" "$lib"
echo "libgrimby.so (arm64): $(stat -c %s "$lib") bytes, stripped $(stat -c %s "$lib.stripped") bytes"
# The checks, the scenario suite and the decoder (the phone's downloader is the Java side's, tested
# on the desktop JVM).
ctest --test-dir build/android-arm64 -R '^(android|scenario|Decode[A-Za-z]*)\.' -j "$jobs" --output-on-failure --no-tests=error

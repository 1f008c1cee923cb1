#!/usr/bin/env bash
# cmake-versions.sh ROOT: the CMake version the root's list requires must be the one the
# Android project requires, and no older one may be named by Gradle or by docs/android.md (a
# reader following the docs with an older CMake gets a configure error at the first line).
set -euo pipefail
root="$1"
minimum() { grep -oE 'cmake_minimum_required\(VERSION [0-9]+\.[0-9]+' "$1" | grep -oE '[0-9]+\.[0-9]+$'; }
older() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | head -1)" != "$2" ]; }  # $1 < $2
need="$(minimum "$root/CMakeLists.txt")"
failed=0
android="$(minimum "$root/android/app/src/main/cpp/CMakeLists.txt")"
if [ "$android" != "$need" ]; then
    echo "android/app/src/main/cpp/CMakeLists.txt requires CMake $android, the root $need"; failed=1
fi
gradle="$(grep -oE 'version +"[0-9.]+\+?"' "$root/android/app/build.gradle" | grep -oE '[0-9]+(\.[0-9]+)+' || true)"
if [ -z "$gradle" ]; then
    echo "android/app/build.gradle names no CMake version"; failed=1
elif older "$gradle" "$need"; then
    echo "android/app/build.gradle asks for CMake $gradle; the root needs $need"; failed=1
fi
while read -r named; do
    if older "$named" "$need"; then echo "docs/android.md names CMake $named; the root needs $need"; failed=1; fi
done < <(grep -oiE '(cmake[ ;]+|cmake version )[0-9]+\.[0-9]+(\.[0-9]+)?' "$root/docs/android.md" | grep -oE '[0-9]+\.[0-9]+(\.[0-9]+)?$')
if ! grep -qE "cmake[ ;]+$gradle" "$root/docs/android.md"; then
    echo "docs/android.md does not name the CMake version Gradle asks for ($gradle)"; failed=1
fi
[ "$failed" -eq 0 ] && echo "CMake $need everywhere: root, Android project, Gradle ($gradle), docs"
exit "$failed"

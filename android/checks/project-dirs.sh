#!/usr/bin/env bash
# project-dirs.sh ROOT: the tree's CMake lists name folders from the project's own source and
# build folders (PROJECT_SOURCE_DIR, PROJECT_BINARY_DIR). CMAKE_SOURCE_DIR is the top of
# whatever project includes ours: the Android project's cpp/ folder, where such a path finds
# nothing (a module silently skipped, a source file missing).
set -euo pipefail
root="$1"
found="$(cd "$root" && grep -rnE '\$\{CMAKE_(SOURCE|BINARY)_DIR\}' --include=CMakeLists.txt --include='*.cmake' . \
             | grep -vE '^\./(build|android)/' || true)"
if [ -n "$found" ]; then
    echo "CMake lists that break when the tree is the Android project's subproject:"
    echo "$found" | sed 's/^/    /'
    exit 1
fi
echo "Every CMake list of the tree names its folders from the project's own"

#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
ctest --preset default -j "$(nproc)"

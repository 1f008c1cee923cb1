#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
scripts/fuzz.sh 10 || fuzz_failed=1  # each libFuzzer target for 10 s (time budget), before the tests' summary
ctest --preset default -j "$(nproc)"
[ -z "${fuzz_failed:-}" ]

#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
scripts/fuzz.sh 20 || fuzz_failed=1  # each libFuzzer target for 20 s, before the tests' summary
ctest --preset default -j "$(nproc)"
[ -z "${fuzz_failed:-}" ]

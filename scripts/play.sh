#!/usr/bin/env bash
# Everything from a clean clone: set-up, build, then the game (extra arguments go to `grimby play`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
exec build/default/app/grimby play "$@"

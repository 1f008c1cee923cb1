#!/usr/bin/env bash
# The soak of the drawn game: `grimby play --soak` for SECONDS (default 30 minutes) of wall
# time under SDL's offscreen driver (Mesa's software renderer, no display) with a silent sound
# device. The autonomous player plays game after game; the game reports its resident memory
# and peak, its live heap and its GL objects after the first game and after the last one, and
# fails when the heap grew by more than 2 MB, GL objects grew, or an error line was logged.
# Not part of scripts/test.sh. The game's log goes to build/soak-play.log.
#
#   scripts/soak-play.sh            # 1800 s, seed 3
#   scripts/soak-play.sh 300 7      # 5 minutes, seed 7
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default >/dev/null
data=$(mktemp -d /tmp/grimby-soak-play-XXXXXX)
trap 'rm -rf "$data"' EXIT
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    build/default/app/grimby play --soak "${1:-1800}" --seed "${2:-3}" --data "$data" \
    >build/soak-play.log 2>build/soak-play.err || status=$?
grep -E '^SOAK|^grimby' build/soak-play.err || true
grep -E '^E ' build/soak-play.log | head -20 || true
exit "$status"

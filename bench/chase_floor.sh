#!/usr/bin/env bash
# The game's chase frame beside its floor, bare Bullet and Detour doing the same work:
#   bench/chase_floor.sh [BUILD_DIR]     (default build/default)
# Prints the game's mean and median frame (grimby sim --profile on bench/scenarios/chase.scn,
# whose mean includes the level's load frame), the floor's frame, and the ratios.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/default}"
profile=$("$build/app/grimby" sim "$here/scenarios/chase.scn" --profile 2>&1 >/dev/null | grep '^PROFILE')
mean=$(sed -n 's/.*mean_us=\([0-9.]*\).*/\1/p' <<<"$profile")
p50=$(sed -n 's/.*p50_us=\([0-9.]*\).*/\1/p' <<<"$profile")
floor=$("$build/bench/bench_bare_chase_floor" --benchmark_format=csv 2>/dev/null |
        awk -F, '/BM_BareChaseFrame/ {print $4}')
echo "game chase frame: mean_us=$mean p50_us=$p50"
echo "bare Bullet + Detour floor: cpu_us=$floor"
awk -v m="$mean" -v p="$p50" -v f="$floor" 'BEGIN {printf "ratio game/floor: mean %.2f, median %.2f\n", m / f, p / f}'

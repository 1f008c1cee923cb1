#!/usr/bin/env bash
# The simulation step of the level while Grimby chases: the mean frame of
# bench/scenarios/chase.scn (grimby sim --profile), the median over RUNS runs.
#   bench/sim_frame.sh [RUNS] GRIMBY [GRIMBY_BEFORE]
# With two binaries the runs alternate (after, before, after, ...) so that a drift of the
# machine's speed falls on both, and the ratio after/before of the medians is printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${1:-9}"
after="$2"
before="${3:-}"
scenario="$here/scenarios/chase.scn"

mean_of() { "$1" sim "$scenario" --profile 2>&1 >/dev/null | sed -n 's/^PROFILE .*mean_us=\([0-9.]*\).*/\1/p'; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

a=(); b=()
for ((i = 0; i < runs; i++)); do
    a+=("$(mean_of "$after")")
    [ -n "$before" ] && b+=("$(mean_of "$before")")
done
ma=$(printf '%s\n' "${a[@]}" | median)
echo "chase frame mean_us (median of $runs): $ma  [$after]"
if [ -n "$before" ]; then
    mb=$(printf '%s\n' "${b[@]}" | median)
    echo "chase frame mean_us (median of $runs): $mb  [$before]"
    awk -v a="$ma" -v b="$mb" 'BEGIN {printf "ratio after/before: %.2f\n", a / b}'
fi

#!/usr/bin/env bash
# The game's chase frame beside its floor, bare Bullet and Detour doing the same work:
#   bench/chase_floor.sh [BUILD_DIR] [RUNS]     (default build/default, 1 run)
# Each turn runs the game (grimby sim --profile on bench/scenarios/chase.scn) and then the floor
# (bench_bare_chase_floor), so a drift of the machine's speed falls on both. Two comparisons,
# each like for like (both sides timed per frame on the steady clock):
#   - the steady frame: the game's median frame against the floor's median frame;
#   - the mean with each side's load: the game's mean counts the frame that loads the level
#     (scene file, objects, physics world, shipped navigation mesh), the floor's counts the
#     building of its world (Bullet objects, mesh, crowd).
# With several runs the medians of the figures and of the turns' ratios are printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/default}"
runs="${2:-1}"

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
floor_counters() {  # benchmark filter, counters...: their values from the CSV line, in that order
    local filter="$1"; shift
    "$build/bench/bench_bare_chase_floor" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
        awk -F, -v want="$*" 'NR == 1 {n = split(want, w, " "); for (i = 1; i <= NF; i++) col[$i] = i; next}
                              {for (k = 1; k <= n; k++) printf "%s ", $col["\"" w[k] "\""]; print ""}'
}

gmean=(); gp50=(); gload=(); fp50=(); fmean=(); fbuild=(); rsteady=(); rmean=()
for ((i = 0; i < runs; i++)); do
    profile=$("$build/app/grimby" sim "$here/scenarios/chase.scn" --profile 2>&1 >/dev/null | grep '^PROFILE')
    m=$(field mean_us <<<"$profile"); p=$(field p50_us <<<"$profile"); l=$(field max_us <<<"$profile")
    fp=$(floor_counters BM_BareChaseFrame p50_us)
    read -r fm fb < <(floor_counters BM_BareChaseMinute mean_us build_us)
    gmean+=("$m"); gp50+=("$p"); gload+=("$l"); fp50+=("$fp"); fmean+=("$fm"); fbuild+=("$fb")
    rsteady+=("$(awk -v a="$p" -v b="$fp" 'BEGIN {print a / b}')")
    rmean+=("$(awk -v a="$m" -v b="$fm" 'BEGIN {print a / b}')")
done
med() { printf '%s\n' "$@" | median; }
echo "turns: $runs (median of each figure)"
echo "game chase frame:  p50_us=$(med "${gp50[@]}") mean_us=$(med "${gmean[@]}") (load frame $(med "${gload[@]}") us)"
echo "bare floor frame:  p50_us=$(med "${fp50[@]}") mean_us=$(med "${fmean[@]}") (build $(med "${fbuild[@]}") us)"
printf 'ratio game/floor: steady (median frames) %.2f, mean with each one'"'"'s load %.2f\n' \
    "$(med "${rsteady[@]}")" "$(med "${rmean[@]}")"

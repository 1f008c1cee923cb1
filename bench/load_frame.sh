#!/usr/bin/env bash
# The frame that loads the level, with the shipped navigation mesh and without it (the mesh
# baked at load, as before meshes shipped): the median of RUNS runs of `grimby sim --profile`
# each (max_us of a run is its load frame). Every run starts on an empty data folder, so
# nothing is cached.
#
#   bench/load_frame.sh [RUNS=15] [GRIMBY=build/default/app/grimby]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
grimby="${2:-build/default/app/grimby}"
without=$(mktemp -d /tmp/grimby-load-XXXXXX)
trap 'rm -rf "$without"' EXIT
cp -r content/. "$without"
rm -rf "$without/navmesh"

median_of() {  # content folder
    for _ in $(seq "$runs"); do
        GRIMBY_CONTENT="$1" "$grimby" sim bench/load_level.scn --profile 2>&1 >/dev/null |
            sed -n 's/^PROFILE .*max_us=\([0-9.]*\).*/\1/p'
    done | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}
echo "load frame, median of $runs runs (max_us of grimby sim --profile):"
echo "  mesh baked at load: $(median_of "$without") us"
echo "  shipped mesh:       $(median_of "$PWD/content") us"

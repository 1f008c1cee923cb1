#!/usr/bin/env bash
# Process start to the first drawn frame: grimby play against a bare SDL2 + OpenGL program that
# only clears and swaps (bench_bare_first_swap), in turns, RUNS times each, at 1280 x 720 on
# SDL's offscreen driver unless a display is set. Prints both medians and their ratio.
#   bench/first_frame.sh [--cold] [RUNS] [BUILD_DIR]
# Mesa keeps what it compiled, the programs and the software rasteriser's code for each state
# drawn with, in its shader cache (~/.cache/mesa_shader_cache), and the game keeps its linked
# programs in its data folder: after one run both programs start warm, as a player's every
# launch but the first does (the game's runs share one data folder, used once before they are
# timed). --cold runs both with Mesa's cache off (MESA_SHADER_CACHE_DISABLE=true) and each of
# the game's runs with a new data folder, as the first launch after installing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache=warm
if [[ "${1:-}" == --cold ]]; then
    export MESA_SHADER_CACHE_DISABLE=true
    cache=cold
    shift
fi
runs="${1:-9}"
build="${2:-$here/../build/default}"
export SDL_AUDIODRIVER=dummy
shot="$(mktemp --suffix=.png)"
data="$(mktemp -d)"
trap 'rm -rf "$shot" "$data"' EXIT
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
play() { "$build/app/grimby" play --data "$data" --frames 1 --size 1280x720 --screenshot "$shot" 2>&1; }
[[ $cache == warm ]] && play >/dev/null
game=(); bare=()
for ((i = 0; i < runs; i++)); do
    if [[ $cache == cold ]]; then rm -rf "$data" && mkdir "$data"; fi
    game+=("$(play |
              sed -n 's/.*first frame drawn after \([0-9.]*\) ms.*/\1/p')")
    bare+=("$("$build/bench/bench_bare_first_swap" 1280 720 | sed -n 's/first swap after \([0-9.]*\) ms/\1/p')")
done
g=$(printf '%s\n' "${game[@]}" | median)
b=$(printf '%s\n' "${bare[@]}" | median)
echo "shader cache: $cache"
echo "grimby play, first frame: $g ms (median of $runs)"
echo "bare SDL2 + GL, first swap: $b ms (median of $runs)"
awk -v g="$g" -v b="$b" 'BEGIN {printf "ratio: %.2f; what the game adds: %.1f ms\n", g / b, g - b}'

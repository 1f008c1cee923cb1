#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each one for a while, several at
# once. The committed seeds in fuzz/corpus/<target>/ are read, never written: new inputs go to
# build/fuzz/corpus/<target>/, crashes to build/fuzz/findings/. Exits non-zero on any finding.
#
#   scripts/fuzz.sh                 # every target, 20 s each
#   scripts/fuzz.sh 600 scene image # those targets, 10 minutes each
#   FUZZ_JOBS=4 scripts/fuzz.sh     # at most 4 targets at once (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
all=(scene script save keyvalues navmesh jnistring image nativead model)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
jobs="${FUZZ_JOBS:-$(nproc)}"

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/fuzz
work=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$findings"

run_one() {
    local t="$1"
    if [ ! -x "$bin/fuzz_$t" ]; then
        echo "fuzz_$t: not built here (its module is missing); skipped"
        return 0
    fi
    mkdir -p "$work/$t"
    local log="build/fuzz/$t.log"
    if "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" "$work/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
        local runs
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz_$t: ${runs} runs in ${seconds} s, no finding"
    else
        echo "fuzz_$t: FINDING (see $log and $findings/):"
        grep -E 'ERROR|runtime error|property broken|Test unit written' "$log" | head -5 | sed 's/^/    /'
        return 1
    fi
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    run_one "$t" &
    pids+=($!)
    names+=("$t")
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=$((failed + 1))
done
if [ "$failed" -eq 0 ]; then
    echo "fuzz: every target ran ${seconds} s without a finding"
else
    echo "fuzz: findings in $failed of ${#targets[@]} targets"
    exit 1
fi

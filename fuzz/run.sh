#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset) and runs each one for a bounded time, after
# replaying its saved regression inputs. Fails on any crash, leak, hang (-timeout) or input over
# the memory limit (-rss_limit_mb, -malloc_limit_mb).
#
#   fuzz/run.sh [seconds-per-target] [target...]
#
# Without targets every target runs except those in fuzz/skip.txt; named targets always run.
# FUZZ_JOBS targets run at once (default: half the processors). The growing corpora are kept in
# build/fuzz/corpus, crashing inputs land in build/fuzz/artifacts, logs in build/fuzz/logs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
seconds=${1:-20}
shift $(($# > 0 ? 1 : 0))
jobs=${FUZZ_JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}
timeout=${FUZZ_TIMEOUT:-10}
rss_limit=${FUZZ_RSS_MB:-2048}

cd "$top"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=$top/build/fuzz
bin=$build/fuzz
mkdir -p "$build/corpus" "$build/artifacts" "$build/logs"

declare -A skipped=()
while read -r name reason; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    skipped[$name]=$reason
done <"$here/skip.txt"

if (($# > 0)); then
    targets=("$@")
else
    targets=()
    for source in "$here"/targets/*.cpp; do
        name=$(basename "$source" .cpp)
        if [[ -n "${skipped[$name]+x}" ]]; then
            echo "skipped $name: ${skipped[$name]}"
        else
            targets+=("$name")
        fi
    done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Replays the saved regression inputs, then fuzzes; the log holds both.
run_target() {
    local name=$1
    local log=$build/logs/$name.log
    local limits=(-timeout="$timeout" -rss_limit_mb="$rss_limit" -malloc_limit_mb="$rss_limit")
    local dict=()
    [[ -f "$here/dict/$name.dict" ]] && dict=(-dict="$here/dict/$name.dict")
    mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
    : >"$log"
    # Large inputs are kept compressed; they are unpacked next to the build.
    local regressions=()
    for input in "$here/regressions/$name"/*; do
        [[ -e "$input" ]] || continue
        if [[ "$input" == *.xz ]]; then
            mkdir -p "$build/regressions/$name"
            xz -dc "$input" >"$build/regressions/$name/$(basename "$input" .xz)"
            input=$build/regressions/$name/$(basename "$input" .xz)
        fi
        regressions+=("$input")
    done
    if ((${#regressions[@]} > 0)); then
        "$bin/fuzz-$name" "${limits[@]}" "${regressions[@]}" >>"$log" 2>&1 || return 1
    fi
    "$bin/fuzz-$name" "${limits[@]}" "${dict[@]}" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
        "$build/corpus/$name" "$here/corpus/$name" >>"$log" 2>&1
}

failed=()
declare -A pids=()
report() {
    local name=$1 status=$2 log=$build/logs/$1.log
    local rate
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if ((status == 0)); then
        printf 'passed %-17s %8s exec/s\n' "$name" "${rate:-?}"
    else
        printf 'FAILED %-17s (log: %s)\n' "$name" "$log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -3 | sed 's/^/    /'
        failed+=("$name")
    fi
}
for name in "${targets[@]}"; do
    while ((${#pids[@]} >= jobs)); do
        wait -n -p done_pid && status=0 || status=$?
        for n in "${!pids[@]}"; do
            if [[ "${pids[$n]}" == "$done_pid" ]]; then
                report "$n" "$status"
                unset "pids[$n]"
            fi
        done
    done
    run_target "$name" &
    pids[$name]=$!
done
for n in "${!pids[@]}"; do
    wait "${pids[$n]}" && status=0 || status=$?
    report "$n" "$status"
done

if ((${#failed[@]} > 0)); then
    echo "fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing passed: ${#targets[@]} targets, ${seconds} s each"

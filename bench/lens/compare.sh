#!/bin/sh
# Times the folder-size tree against du, ncdu and gdu on a generated home-like tree of about
# 400,000 files, after checking that its total equals find's count of allocated blocks (on the
# tree and on /usr). Prints each hyperfine table and the ratios against the goals.
#
# usage: bench/lens/compare.sh [--build DIR] [--work DIR] [--files N] [--runs N] [--no-cold]
#   --build  the build folder holding bench/lens/lens and bench/gen-tree/gen-tree
#            (default: build/release; make it with
#             cmake --preset release && cmake --build --preset release)
#   --work   where the tree is generated and kept between runs (default: /tmp/brimvale-lens)
#   --no-cold  leave out the cold-cache run (it needs root to drop the page cache)
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build/release"
work=/tmp/brimvale-lens
files=400000
runs=10
cold=yes
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --no-cold) cold=no; shift ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done

lens="$build/bench/lens/lens"
gentree="$build/bench/gen-tree/gen-tree"
for tool in "$lens" "$gentree"; do
    [ -x "$tool" ] || { echo "missing $tool: build the release preset first" >&2; exit 1; }
done
for tool in hyperfine du ncdu gdu find taskset python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

root="$work/home"
if [ ! -d "$root" ]; then
    mkdir -p "$work"
    echo "generating $files files in $root"
    "$gentree" --root "$root" --files "$files" --seed 42 --size-scale 0.02
fi

# Totals first: the tree's total must equal find's allocated blocks x 512, each file (device and
# inode) once however many links reach it.
oracle() {
    find "$1" -xdev ! -type d -printf '%D %i %b\n' 2>/dev/null |
        awk '!seen[$1 " " $2]++ {s+=$3} END {printf "%.0f\n", s*512}'
}
check() {
    expected=$(oracle "$1")
    actual=$("$lens" "$1" | awk '{print $2}')
    if [ "$expected" = "$actual" ]; then
        echo "total of $1: $actual bytes, equal to find"
    else
        echo "total of $1: $actual bytes, find counts $expected" >&2
        exit 1
    fi
}
check "$root"
check /usr

"$lens" "$root" | sed 's/^/lens on the tree: /'
"$lens" "$root" --cancel-after-ms 150 | sed 's/^/lens /'

out="$work/results"
mkdir -p "$out"
commands() {
    prefix=$1
    echo "${prefix}$lens $root"
    echo "${prefix}du -s -x $root"
    echo "${prefix}ncdu -x -o /dev/null $root"
    echo "${prefix}gdu -npcs -x $root"
}
measure() {
    name=$1
    shift
    set -- "$@"
    echo
    echo "== $name"
    # shellcheck disable=SC2046
    hyperfine --style basic --export-json "$out/$name.json" "$@"
}

# Cold runs start from an empty page cache after a pause: dropping it frees every cached inode and
# directory entry, and the pause keeps what follows from that out of the timed run.
drop='sync; echo 3 > /proc/sys/vm/drop_caches; sleep 2'
set -f
IFS='
'
measure warm-8 --warmup 3 --runs "$runs" $(commands "")
measure warm-2cpu --warmup 3 --runs "$runs" $(commands "taskset -c 0,1 ")
if [ "$cold" = yes ]; then
    # Each tool starts after the same pause on a settled machine (see $drop). One cold run of
    # each goes untimed first: after the warm runs, the storage under a virtual machine may have
    # to fetch the tree's blocks again, which would otherwise charge whichever tool runs first.
    # Cold runs as many times as warm, so that one slow answer of the disk does not decide.
    measure cold-8 --warmup 1 --runs "$runs" --prepare "$drop" $(commands "")
    sync
    echo 3 > /proc/sys/vm/drop_caches
    "$lens" "$root" | sed 's/^/lens cold, once more: /'
fi
unset IFS
set +f

python3 - "$out" "$cold" <<'PY'
import json, sys
out, cold = sys.argv[1], sys.argv[2] == "yes"
def means(name):
    data = json.load(open(f"{out}/{name}.json"))["results"]
    tools = ["lens", "du", "ncdu", "gdu"]
    return {tool: r["mean"] for tool, r in zip(tools, data)}
def line(name, peer, goal):
    m = means(name)
    ratio = m["lens"] / m[peer]
    verdict = "met" if ratio <= goal else "missed"
    print(f"{name:10} lens {m['lens']:.3f}s vs {peer} {m[peer]:.3f}s: {ratio:.2f}x (goal <= {goal}x, {verdict})")
print()
line("warm-8", "gdu", 0.35)
line("warm-2cpu", "du", 0.65)
if cold:
    line("cold-8", "gdu", 0.5)
PY

#!/usr/bin/env bash
# Compares the duplicate finder (dupes-sets) with jdupes, rmlint and fdupes on a generated
# home-like tree: first whether they find the same duplicate sets, then their wall time with
# hyperfine on all processors and on 2 (taskset), warm cache, then cold (page cache dropped before
# each run; needs root, COLD=no leaves it out) against jdupes -Q. Usage: bench/dupes/run.sh
# Settings (environment): FILES (400000), SCALE (gen-tree --size-scale, 0.006: about 4 GB),
# SEED (1), MIN (smallest size compared, 65536), RUNS (hyperfine runs, 5), WORK (where the tree
# and the outputs go, /tmp/brimvale-dupes-bench), PEERS (peers timed, "jdupes rmlint fdupes").
set -euo pipefail
cd "$(dirname "$0")/../.."

FILES=${FILES:-400000}
SCALE=${SCALE:-0.006}
SEED=${SEED:-1}
MIN=${MIN:-65536}
RUNS=${RUNS:-5}
WORK=${WORK:-/tmp/brimvale-dupes-bench}
PEERS=${PEERS:-"jdupes rmlint fdupes"}
COLD=${COLD:-yes}
HERE=bench/dupes

for tool in jdupes rmlint fdupes hyperfine openssl python3 taskset; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done

cmake --preset release >/dev/null
cmake --build --preset release --target dupes-sets gen-tree >/dev/null
OURS=$PWD/build/release/bench/dupes/dupes-sets
GEN=$PWD/build/release/bench/gen-tree/gen-tree

mkdir -p "$WORK"
TREE=$WORK/home
STAMP="files=$FILES scale=$SCALE seed=$SEED"
if [[ ! -d $TREE || "$(cat "$WORK/tree.stamp" 2>/dev/null)" != "$STAMP" ]]; then
    rm -rf "$TREE" "$WORK/tree.stamp"
    echo "== generating $STAMP in $TREE"
    "$GEN" --root "$TREE" --files "$FILES" --size-scale "$SCALE" --seed "$SEED"
    echo "$STAMP" >"$WORK/tree.stamp"
fi

# Options aligned with the finder: hidden files off, the same minimum size, one file system,
# links not followed, only duplicate files. jdupes also leaves out the folders the finder skips
# (rmlint and fdupes have no such option; the comparison sets those paths aside for them).
JDUPES_SKIP=()
for name in node_modules homebrew go Pods DerivedData venv site-packages; do
    JDUPES_SKIP+=(-X "nostr:/$name/")
done
for suffix in .app .photoslibrary .xcarchive; do
    JDUPES_SKIP+=(-X "nostr:$suffix/")
done
OURS_CMD=("$OURS" --min-size "$MIN" "$TREE")
JDUPES_CMD=(jdupes -Q -r -A -1 -q -X "size+=:$MIN" "${JDUPES_SKIP[@]}" "$TREE")
RMLINT_CMD=(rmlint -T df -a sha256 --size "$MIN" -x -F)
FDUPES_CMD=(fdupes -r -A -q -G "$MIN" "$TREE")

quoted() { printf '%q ' "$@"; }

echo "== duplicate sets"
"${OURS_CMD[@]}" --stats >"$WORK/brimvale.txt"
"${JDUPES_CMD[@]}" >"$WORK/jdupes.txt" 2>/dev/null
"${RMLINT_CMD[@]}" -o "fdupes:$WORK/rmlint.txt" "$TREE" >/dev/null
"${FDUPES_CMD[@]}" >"$WORK/fdupes.txt"
status=0
python3 "$HERE/normalize.py" "$TREE" "$MIN" "$WORK/brimvale.txt" >"$WORK/brimvale.sets"
for peer in jdupes rmlint fdupes; do
    python3 "$HERE/normalize.py" "$TREE" "$MIN" "$WORK/$peer.txt" >"$WORK/$peer.sets"
    if cmp -s "$WORK/brimvale.sets" "$WORK/$peer.sets"; then
        echo "same sets as $peer"
    else
        echo "DIFFERENT sets from $peer: diff $WORK/brimvale.sets $WORK/$peer.sets"
        status=1
    fi
done

declare -A PEER_CMD=(
    [jdupes]="$(quoted "${JDUPES_CMD[@]}")"
    [rmlint]="$(quoted "${RMLINT_CMD[@]}" -o fdupes:/dev/null "$TREE")"
    [fdupes]="$(quoted "${FDUPES_CMD[@]}")"
)
timed() { # name prefix [peers] [hyperfine options...]
    local name=$1 prefix=$2 peers=${3:-$PEERS}
    shift $(($# < 3 ? $# : 3))
    local commands=(-n brimvale "$prefix$(quoted "${OURS_CMD[@]}")")
    for peer in $peers; do
        commands+=(-n "$peer" "$prefix${PEER_CMD[$peer]}")
    done
    hyperfine --warmup 1 --runs "$RUNS" "$@" --export-json "$WORK/$name.json" "${commands[@]}" |
        grep -v -e '^ *Range' -e 'BIG FAT' -e 'may be dangerous' || true
}
CPUS=$(nproc)
echo "== wall time, $CPUS processors"
timed all ""
echo "== wall time, 2 processors (taskset -c 0,1)"
timed two "taskset -c 0,1 "
if [[ $COLD == yes ]]; then
    echo "== wall time, $CPUS processors, cold page cache"
    # As in bench/lens/compare.sh: an empty page cache, then a pause before the timed run.
    timed cold "" jdupes --prepare 'sync; echo 3 > /proc/sys/vm/drop_caches; sleep 2'
    sync
    echo 3 >/proc/sys/vm/drop_caches
    echo "brimvale cold, once more: $("${OURS_CMD[@]}" --stats 2>&1 >/dev/null)"
fi

# SHA-256 stage on one thread: the digest of one file (read, then hashed), and the whole-content
# comparison of two copies of it (both read, compared, hashed once), against OpenSSL's own figure
# for 16 KiB blocks already in memory.
mkdir -p "$WORK/copies"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$WORK/copies/a"
cp "$WORK/copies/a" "$WORK/copies/b"
ours_rate=$("$OURS" --digest-rate "$WORK/copies/a")
copies_seconds=$(for _ in 1 2 3; do
    "$OURS" --threads 1 --stats "$WORK/copies" 2>&1 >/dev/null | sed -n 's/.*comparing \([0-9.]*\) s.*/\1/p'
done | sort -n | head -1)
copies_rate=$(python3 -c "print(2 * 256 * 1048576 / $copies_seconds / 1e6)")
openssl_rate=$(openssl speed -evp sha256 -bytes 16384 -seconds 3 2>/dev/null |
    awk '/^sha256/ { sub(/k$/, "", $NF); print $NF / 1000 }')

python3 - "$WORK" "$ours_rate" "$copies_rate" "$openssl_rate" "$CPUS" "$COLD" <<'PY'
import json, sys
work, cpus, cold = sys.argv[1], sys.argv[5], sys.argv[6] == "yes"
ours_rate, copies_rate, openssl_rate = map(float, sys.argv[2:5])
print("== ratios (brimvale / peer, mean wall time; below 1 is faster)")
runs = [("all", f"{cpus} processors"), ("two", "2 processors")]
if cold:
    runs.append(("cold", f"{cpus} processors, cold cache"))
for run, label in runs:
    results = {r["command"]: r["mean"] for r in json.load(open(f"{work}/{run}.json"))["results"]}
    ours = results.pop("brimvale")
    print(f"{label}: brimvale {ours:.3f} s; " +
          ", ".join(f"{peer} {mean:.3f} s ({ours / mean:.2f}x)" for peer, mean in results.items()))
print(f"openssl speed -evp sha256 (16 KiB blocks): {openssl_rate:.0f} MB/s")
print(f"one file read and digested on one thread: {ours_rate:.0f} MB/s "
      f"({ours_rate / openssl_rate:.2f}x)")
print(f"two copies compared on one thread: {copies_rate:.0f} MB/s of file content "
      f"({copies_rate / openssl_rate:.2f}x)")
PY
exit $status

#!/usr/bin/env bash
# Generates a home of cache files spread over the junk catalogue's folders (100,000 by default)
# plus some system junk, and scans it with the real junk scanner three times (the first run reads
# a cold tree only when the page cache was dropped before). Installs what is missing and builds
# the benchmark first, so one command does everything on a fresh machine:
#
#     bench/junk-scan/run.sh [FILES]
#
# The generated tree lives in a temporary folder under $TMPDIR (default /tmp) that is removed at
# the end; on a slow disk the removal can take a few minutes.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
files=${1:-100000}
if ! [[ "$files" =~ ^[0-9]+$ ]] || ((files < 100)); then
    echo "usage: $0 [FILES]   (at least 100 files)" >&2
    exit 2
fi

"$repo/scripts/install-deps.sh"
(cd "$repo" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target bench-junk-scan -j "$(nproc)")
program="$repo/build/release/bench/junk-scan/bench-junk-scan"

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-junk-scan.XXXXXX")
trap 'echo "Removing the generated tree ..."; rm -rf "$work"' EXIT
home="$work/home"
system="$work/system"

payload=$(head -c 1500 /dev/zero | tr '\0' 'x')

# fill FOLDER COUNT ENTRIES: COUNT files spread evenly over ENTRIES sub-folders of FOLDER (each
# one item of a folder rule), three levels deep so the walker has real trees to descend.
fill() {
    local folder=$1 count=$2 entries=$3
    local per=$(((count + entries - 1) / entries)) made=0 e i dir
    for ((e = 0; e < entries && made < count; e++)); do
        for ((i = 0; i < per && made < count; i++, made++)); do
            if ((i % 100 == 0)); then
                dir="$folder/entry-$e/$((i / 1000))/$((i / 100 % 10))"
                mkdir -p "$dir"
            fi
            printf '%s' "$payload" >"$dir/file-$i.bin"
        done
    done
}

# Folder, share of the files in percent, number of items (cache folders below 1 MiB are not
# offered, so those rules get few, large items).
buckets=(
    "$home/Library/Caches|24|80"
    "$home/.cache|8|20"
    "$home/Library/Developer/Xcode/DerivedData|18|20"
    "$home/Library/Developer/Xcode/iOS DeviceSupport|5|5"
    "$home/Library/Developer/CoreSimulator/Caches|3|5"
    "$home/Library/Logs|3|50"
    "$home/.npm/_cacache|10|1"
    "$home/.gradle/caches|8|1"
    "$home/Library/Application Support/Code/Cache|5|1"
    "$home/Library/Application Support/Code/CachedData|3|1"
    "$home/.cache/huggingface/hub|1|1"
    "$home/.cargo/registry/cache|2|1"
    "$home/go/pkg/mod/cache|3|1"
    "$home/.local/share/Trash/files|2|50"
    "$system/Library/Caches|4|10"
)
echo "Generating $files files in $work ..."
start=$(date +%s)
for bucket in "${buckets[@]}"; do
    IFS='|' read -r folder share entries <<<"$bucket"
    fill "$folder" $((files * share / 100)) "$entries"
done
# Old installers and archives in Downloads, and a few recent ones that must not be offered.
mkdir -p "$home/Downloads"
for ((i = 0; i < files / 200; i++)); do
    printf '%s' "$payload" >"$home/Downloads/setup-$i.dmg"
    printf '%s' "$payload" >"$home/Downloads/archive-$i.zip"
done
# Nothing counts as in use: everything was last changed two days ago, the downloads a month ago.
find "$work" -exec touch -h -d '2 days ago' {} +
find "$home/Downloads" -type f -exec touch -h -d '30 days ago' {} +
echo "Generated $(find "$work" -type f | wc -l) files in $(($(date +%s) - start)) s"

"$program" "$home" --system-root "$system" --runs 3
# For comparison: one plain walk of the same tree measuring every file.
TIMEFORMAT='du -s of the whole tree: %R s'
time du -s "$work" >/dev/null

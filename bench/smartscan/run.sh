#!/usr/bin/env bash
# Builds the benchmark, generates a home of 400,000 files (or FILES) in a temporary folder, times
# a Smart Scan of it against each module scan run alone, and removes the folder at the end:
#
#     bench/smartscan/run.sh [FILES]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
files=${1:-400000}
if ! [[ "$files" =~ ^[0-9]+$ ]] || ((files < 100)); then
    echo "usage: $0 [FILES]   (at least 100 files)" >&2
    exit 2
fi
(cd "$repo" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target bench-smartscan -j "$(nproc)")
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-smartscan.XXXXXX")
trap 'echo "Removing the generated tree ..."; rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$repo/build/release/bench/smartscan/bench-smartscan" "$work" --files "$files"

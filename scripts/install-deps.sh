#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are not installed yet:
#   run    what the application needs at run time      (scripts/packages-run.txt)
#   build  what building the application needs         (scripts/packages-build.txt)
#   dev    tests, benchmarks, fuzzing, checks, package  (scripts/packages-dev.txt)
# Without a name, all three. ./run.sh installs "run build", ./test.sh all three.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$@")
if [[ ${#lists[@]} -eq 0 ]]; then
    lists=(run build dev)
fi
wanted=()
for list in "${lists[@]}"; do
    file="$here/packages-$list.txt"
    if [[ ! -f $file ]]; then
        echo "No package list named \"$list\" (run, build or dev)." >&2
        exit 2
    fi
    mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -E '^\s*(#|$)' "$file")
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo apt-get update
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
        exit 0
    fi
    echo "Not running as root and sudo is not available. Run this as root first:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

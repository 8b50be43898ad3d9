#!/usr/bin/env bash
# Installs what is missing, builds and starts Brimvale.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
app=build/release/app/brimvale
if [[ ! -x "$app" ]]; then
    echo "The build did not produce $app." >&2
    exit 1
fi
exec "$app" "$@"

#!/usr/bin/env bash
# Installs what the application needs to build and run, builds the application alone and starts
# it. (./test.sh installs and builds everything else: tests, benchmarks, fuzzers, the package.)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run build
cmake --preset release
cmake --build --preset release --target brimvale -j "$(nproc)"
app=build/release/app/brimvale
if [[ ! -x "$app" ]]; then
    echo "The build did not produce $app." >&2
    exit 1
fi
exec "$app" "$@"

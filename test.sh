#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test. Then it
# builds the engine, the helper and the application under clang-tidy (the tidy preset, where any
# finding fails the build; BRIMVALE_TIDY=0 skips it), runs the tests again under the address and
# undefined-behaviour sanitizers and the threaded ones under the thread sanitizer
# (scripts/sanitizer-tests.sh; BRIMVALE_SANITIZERS=0 skips them), builds the Debian package and
# checks it with lintian (scripts/package-check.sh), and fuzzes every reader of outside input for a
# bounded time (FUZZ_SECONDS per target, 20 by default).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run build dev
./scripts/check-format.sh
preset=${BRIMVALE_PRESET:-release}
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$(nproc)" --timeout 600 --no-tests=error
if [[ ${BRIMVALE_TIDY:-1} != 0 ]]; then
    cmake --preset tidy
    cmake --build --preset tidy -j "$(nproc)"
fi
scripts/sanitizer-tests.sh
scripts/package-check.sh
fuzz/run.sh "${FUZZ_SECONDS:-20}"

#!/usr/bin/env bash
# The everyday check: installs what is missing, checks the formatting, builds everything and runs
# every test.
#
#   ./test.sh          formatting, the release build and every test
#   ./test.sh --full   the same, then the long checks that CI runs (.ci/run):
#                      - the engine, the helper and the application built under clang-tidy (the tidy
#                        preset, where any finding fails the build; BRIMVALE_TIDY=0 skips it),
#                      - the tests again under the address and undefined-behaviour sanitizers and the
#                        threaded ones under the thread sanitizer (scripts/sanitizer-tests.sh;
#                        BRIMVALE_SANITIZERS=0 skips them),
#                      - the Debian package built and checked with lintian
#                        (scripts/package-check.sh),
#                      - every reader of outside input fuzzed for a bounded time (FUZZ_SECONDS per
#                        target, 20 by default).
set -euo pipefail
cd "$(dirname "$0")"

full=0
for argument in "$@"; do
    case $argument in
    --full) full=1 ;;
    -h | --help)
        sed -n '2,15s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
    *)
        echo "Unknown option \"$argument\" (./test.sh [--full])." >&2
        exit 2
        ;;
    esac
done

./scripts/install-deps.sh run build dev
./scripts/check-format.sh
preset=${BRIMVALE_PRESET:-release}
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$(nproc)" --timeout 600 --no-tests=error
if ((full == 0)); then
    echo "Build and tests passed. ./test.sh --full adds clang-tidy, the sanitizers, the package and the fuzzers."
    exit 0
fi
if [[ ${BRIMVALE_TIDY:-1} != 0 ]]; then
    cmake --preset tidy
    cmake --build --preset tidy -j "$(nproc)"
fi
scripts/sanitizer-tests.sh
scripts/package-check.sh
fuzz/run.sh "${FUZZ_SECONDS:-20}"

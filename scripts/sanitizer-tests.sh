#!/usr/bin/env bash
# Builds the sanitizer presets named as arguments (asan and tsan when none is) and runs their
# tests: asan (addresses, leaks and undefined behaviour) runs every test, tsan (data races) the
# tests labelled "threads". Each preset builds in build/<preset>. BRIMVALE_SANITIZERS=0 skips the
# whole stage.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${BRIMVALE_SANITIZERS:-1}" == 0 ]]; then
    echo "Sanitizer tests skipped (BRIMVALE_SANITIZERS=0)."
    exit 0
fi

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The sanitizers place their shadow memory at fixed addresses, which a kernel that randomises
# mappings widely may already use; without randomisation they always find it free. Some
# containers refuse to turn it off, and then the tests run as they are.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    run=(setarch "$(uname -m)" -R)
fi

presets=("$@")
if [[ ${#presets[@]} == 0 ]]; then
    presets=(asan tsan)
fi
for preset in "${presets[@]}"; do
    started=$SECONDS
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    "${run[@]}" ctest --preset "$preset" -j "$jobs" --timeout 900
    echo "Sanitizer preset $preset passed in $((SECONDS - started)) s."
done

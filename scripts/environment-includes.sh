#!/usr/bin/env bash
# Checks that the widgets read the machine through the models: no file of app/design,
# app/screens or app/shell includes the engine's Environment. Lists those that do and exits 1.
set -euo pipefail

app="$(cd "$(dirname "$0")/.." && pwd)/app"
found="$(grep -rlE '#include "platform/Environment\.h"' "$app/design" "$app/screens" "$app/shell" \
    --include='*.h' --include='*.cpp' || true)"
if [[ -n "$found" ]]; then
    echo "includes platform/Environment.h (ask the models instead):" >&2
    echo "${found//"$app"\//app/}" >&2
    exit 1
fi
echo "no widget includes platform/Environment.h"

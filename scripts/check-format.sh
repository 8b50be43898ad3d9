#!/usr/bin/env bash
# Checks that every C++ source we write is formatted with the repository's .clang-format.
# Lists the files that are not and fails; `scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- engine app helper tests bench fuzz |
    grep -E '\.(cpp|h)$')
if [[ ${1:-} == --fix ]]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
# One dry run over every file; each place to change is a "file:line:col: warning" line.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 100 "$formatter" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' |
    sort -u)
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "Not formatted (scripts/check-format.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi

#!/usr/bin/env bash
# Lists which folder of engine/platform includes which (the Environment and its files at the top
# of engine/platform are "(env)") and checks that no include runs back up the order below: a
# folder includes only itself and the folders before it. Exits 1 when one does.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)/engine/platform"
# Lowest first.
order=(log fs loader "(env)" dbus process desktop systemd packagekit plist admin trash photolib
    thumbnails)

rank() {
    local index
    for index in "${!order[@]}"; do
        if [[ "${order[$index]}" == "$1" ]]; then
            echo "$index"
            return
        fi
    done
    echo "unknown folder: $1" >&2
    exit 2
}

folder_of() { # a path below engine/platform, or a header named from engine/
    local path="${1#platform/}"
    if [[ "$path" == */* ]]; then echo "${path%%/*}"; else echo "(env)"; fi
}

status=0
declare -A edges=()
while IFS=: read -r file include; do
    from="$(folder_of "${file#"$root"/}")"
    to="$(folder_of "$include")"
    [[ "$from" == "$to" ]] && continue
    edges["$from -> $to"]=1
    if (($(rank "$to") > $(rank "$from"))); then
        echo "runs back up: ${file#"$root"/} includes platform/$include" >&2
        status=1
    fi
done < <(grep -rHoE '#include "platform/[^"]+"' "$root" --include='*.h' --include='*.cpp' |
    sed -E 's|:#include "platform/|:platform/|; s|"$||')

for from in "${order[@]}"; do
    targets=()
    for to in "${order[@]}"; do
        [[ -n "${edges["$from -> $to"]:-}" ]] && targets+=("$to")
    done
    echo "$from -> ${targets[*]:-(nothing)}"
done
exit "$status"

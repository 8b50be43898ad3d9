#!/usr/bin/env bash
# Installs what the application needs to build and run, builds the application alone and starts
# it. (./test.sh installs and builds everything else: tests, benchmarks, fuzzers, the package.)
#
# Packages are installed with root rights (as root, or through sudo). The build and the window
# are the user's: under sudo both run as the user who called it (SUDO_USER), and as root without
# sudo the window is not opened, as an application run as root would scan and remove root's files
# and write its settings into root's home.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run build

# Runs a command as the user who called sudo, in the desktop session they started it from.
as_caller() {
    local uid
    uid=$(id -u "$SUDO_USER")
    local session=("HOME=$(getent passwd "$SUDO_USER" | cut -d: -f6)")
    local runtime=${XDG_RUNTIME_DIR:-/run/user/$uid}
    # sudo keeps DISPLAY but drops the rest of the session: found again under the user's runtime
    # folder when they are not passed on.
    [[ -d $runtime ]] && session+=("XDG_RUNTIME_DIR=$runtime")
    if [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
        session+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
    elif [[ -S $runtime/bus ]]; then
        session+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus")
    fi
    local name
    for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM; do
        [[ -n ${!name:-} ]] && session+=("$name=${!name}")
    done
    if command -v runuser >/dev/null; then
        runuser -u "$SUDO_USER" -- env "${session[@]}" "$@"
    else
        sudo -u "$SUDO_USER" -- env "${session[@]}" "$@"
    fi
}

run=()
if [[ $(id -u) -eq 0 ]]; then
    if [[ -z ${SUDO_USER:-} || $SUDO_USER == root ]] || ! id -u "$SUDO_USER" >/dev/null 2>&1; then
        cat >&2 <<'EOF'
The packages are installed. Brimvale does not open its window as root: it would look after
root's files instead of yours. Start it as the user whose files it should look after:
  ./run.sh           (it asks sudo for the packages it still needs), or
  sudo ./run.sh      from that user's session (it installs as root, then builds and starts
                     Brimvale as that user).
EOF
        exit 1
    fi
    # In the user's own clone the build tree is theirs too, so that their next ./run.sh (and this
    # one, as them) can build in it.
    if [[ $(stat -c %U .) == "$SUDO_USER" && -e build/release &&
        $(stat -c %U build/release) != "$SUDO_USER" ]]; then
        chown -R "$SUDO_USER": build/release
    fi
    writable=build/release
    while [[ ! -e $writable ]]; do writable=$(dirname "$writable"); done
    if ! as_caller test -w "$writable"; then
        echo "$SUDO_USER may not write in $(realpath "$writable"), where Brimvale is built:" \
            "run ./run.sh as the owner of this folder, or give $SUDO_USER a clone of their own." >&2
        exit 1
    fi
    run=(as_caller)
fi
"${run[@]}" cmake --preset release
"${run[@]}" cmake --build --preset release --target brimvale -j "$(nproc)"
app=build/release/app/brimvale
if [[ ! -x "$app" ]]; then
    echo "The build did not produce $app." >&2
    exit 1
fi
if ((${#run[@]} == 0)); then
    exec "$app" "$@"
fi
as_caller "$app" "$@"

#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that everything a desktop needs is there
# and valid: the program (and the admin helper when it is built), the desktop entry, the icon,
# the AppStream metainfo, the manual page and the licence texts.
# Usage: install-tree.sh BUILD_DIR VERSION BUNDLED_FONT(ON/OFF) HELPER(1/0) DEBIAN_PACKAGE(ON/OFF)
set -euo pipefail
build=$1
version=$2
bundled_font=$3
helper=$4
debian_package=$5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_file() {
    [[ -f "$prefix/$1" && -s "$prefix/$1" ]] || fail "$1 is not installed"
}
is_on() {
    [[ ${1^^} =~ ^(ON|1|TRUE|YES)$ ]]
}

cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x "$prefix/bin/brimvale" ]] || fail "bin/brimvale is not an installed program"
if [[ $helper == 1 ]]; then
    [[ -x "$prefix/libexec/brimvale-admin-helper" ]] ||
        fail "libexec/brimvale-admin-helper is not an installed program"
    expect_file share/polkit-1/actions/io.brimvale.Brimvale.policy
fi

desktop=share/applications/io.brimvale.Brimvale.desktop
expect_file "$desktop"
if command -v desktop-file-validate >/dev/null; then
    # Hints count too: one main category only.
    out=$(desktop-file-validate "$prefix/$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [[ -z "$out" ]] || fail "desktop-file-validate: $out"
fi
grep -qx 'TryExec=brimvale' "$prefix/$desktop" || fail "$desktop has no TryExec=brimvale"
icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
expect_file "share/icons/hicolor/scalable/apps/$icon.svg"

metainfo=share/metainfo/io.brimvale.Brimvale.metainfo.xml
expect_file "$metainfo"
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1) ||
        fail "appstreamcli validate: $out"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/$metainfo" ||
    fail "$metainfo does not name the licence"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" \
    "$prefix/$metainfo" || fail "$metainfo does not launch the installed desktop entry"
# The newest release listed is the one being installed.
newest=$(grep -o '<release version="[^"]*"' "$prefix/$metainfo" | head -n 1 | cut -d'"' -f2)
[[ $newest == "$version" ]] || fail "$metainfo lists release $newest first, not $version"

manual=share/man/man1/brimvale.1.gz
expect_file "$manual"
if [[ -f "$prefix/$manual" ]]; then
    gzip -t "$prefix/$manual" || fail "$manual is not gzip data"
    page=$(gzip -dc "$prefix/$manual")
    [[ $page == *"Brimvale $version"* ]] || fail "$manual is not for version $version"
    for listed in '\-\-help' '\-\-version' '\-\-screenshot' history.json crashes \
        Brimvale.ini BRIMVALE_APPEARANCE XDG_DATA_HOME; do
        [[ $page == *"$listed"* ]] || fail "$manual does not mention $listed"
    done
    warnings=$(gzip -dc "$prefix/$manual" | LC_ALL=C.UTF-8 MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z - 2>&1 >/dev/null) || fail "man cannot format $manual"
    [[ -z "$warnings" ]] || fail "$manual formats with warnings: $warnings"
fi

docs=share/doc/brimvale
if is_on "$debian_package"; then
    expect_file "$docs/copyright"
    expect_file "$docs/changelog.Debian.gz"
else
    expect_file "$docs/LICENSE"
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/$docs/LICENSE" 2>/dev/null ||
        fail "$docs/LICENSE is not the GPL"
fi
if is_on "$bundled_font"; then
    expect_file "$docs/MaterialIcons-LICENSE.txt"
    expect_file "$docs/MaterialIcons-NOTICE.txt"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) of the installed tree failed" >&2
    exit 1
fi
echo "The installed tree is complete."

#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) in its own build folder and checks it with lintian:
# any error fails; warnings are printed. The package lands in build/deb/ (or $BRIMVALE_DEB_BUILD).
# Debian's hardening flags (dpkg-buildflags) are used, as a Debian build would.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRIMVALE_DEB_BUILD:-build/deb}
jobs=${BRIMVALE_JOBS:-$(nproc)}

for tool in cmake cpack dpkg-shlibdeps dpkg-buildflags lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: ./scripts/install-deps.sh build dev installs it." >&2
        exit 1
    fi
done

CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DBRIMVALE_DEBIAN_PACKAGE=ON -DBRIMVALE_BUNDLE_SYMBOL_FONT=OFF \
    -DBRIMVALE_BUILD_TESTS=OFF -DBRIMVALE_BUILD_BENCH=OFF -DBRIMVALE_BUILD_FUZZERS=OFF
cmake --build "$build" -j "$jobs"
rm -f "$build"/brimvale_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/brimvale_*.deb)
echo "Built $package:"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends

# lintian exits non-zero on errors; every tag it gives is shown.
if ! lintian --info --display-info --no-tag-display-limit "$package"; then
    echo "lintian found errors in $package." >&2
    exit 1
fi
echo "lintian found no errors in $package."

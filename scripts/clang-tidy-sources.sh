#!/usr/bin/env bash
# clang-tidy as the build runs it (CMAKE_CXX_CLANG_TIDY of the tidy preset), over the sources we
# write: the files Qt's moc generates into the build tree are left alone, while the headers they
# come from are checked with the source files that include them.
set -euo pipefail
for argument in "$@"; do
    case $argument in
    --) break ;;
    *_autogen/*) exit 0 ;;
    esac
done
exec "${CLANG_TIDY:-clang-tidy}" "$@"

#pragma once

#include <string_view>

namespace ferrow {

// Orders published version texts: runs of digits by their value ("2.10" after "2.9"), everything
// else byte by byte, except that a pre-release ("1.0b3", "1.0a1", "3.1.0-rc1", "2.0-beta.2")
// comes before the release it leads to ("1.0", "3.1.0"). Pre-releases of one release rank
// development builds, then alpha, beta, preview and release candidates, each by its number
// ("1.0b1" before "1.0-beta.2"). A lone letter without a number ("1.1.1a") is a later patch, not
// a pre-release. A "v" before the first digit is no part of the version ("v2.1" is "2.1").
// Returns a negative number, 0 or a positive number.
int compareVersions(std::string_view left, std::string_view right);

} // namespace ferrow

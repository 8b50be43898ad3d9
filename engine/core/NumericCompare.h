#pragma once

#include <string_view>

namespace ferrow {

// Compares two texts the way version texts and numbered folder names are ordered: runs of digits
// by their value ("17.10" after "17.9", "file10" after "file9"), everything else byte by byte.
// Returns a negative number, 0 or a positive number.
int compareNumeric(std::string_view left, std::string_view right);

} // namespace ferrow

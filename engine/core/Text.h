#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// The text without leading and trailing blanks: spaces, tabs, carriage returns and line breaks
// unless `blanks` names others.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r\n");

// The lines of a text, split at each '\n' and without it; a final line break ends the last line
// rather than starting an empty one. Empty lines in between are kept.
std::vector<std::string_view> lines(std::string_view text);

// The runs of characters between spaces and tabs, empty runs left out.
std::vector<std::string_view> words(std::string_view line);

// The percent-encoding of a path, as the Trash records it and as file URIs carry it: every byte
// but letters, digits, "-._~" and "/" becomes "%XX" (upper-case hexadecimal digits).
std::string percentEncoded(std::string_view path);
// The bytes a percent-encoded text stands for: each "%XX" (either letter case) becomes its byte;
// a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text);

// The pieces of a text between `separator`s, empty pieces left out.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);

} // namespace ferrow

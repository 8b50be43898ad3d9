#pragma once

#include <string>
#include <string_view>

namespace ferrow::platform {

// The bytes as valid UTF-8: every invalid sequence (its maximal ill-formed part) becomes U+FFFD.
// Valid input comes back unchanged, NUL bytes included.
std::string replacingInvalidUtf8(std::string_view bytes);

} // namespace ferrow::platform

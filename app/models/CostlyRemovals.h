#pragma once

#include "host/spacelens/SpaceNode.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Which moves to the Trash from the folder map take so much that they are asked about first.
namespace brimvale::costlyremovals {

// Together more than this many bytes asks first: a gigabyte counted in thousands, as sizes are
// shown.
inline constexpr std::int64_t askAbove = 1'000'000'000;

// Whether moving these nodes to the Trash asks first: one of them is a folder directly inside
// `home` (or the home folder itself, or a folder holding it), or together they take more than
// `askAbove` bytes.
bool asksFirst(const std::vector<std::shared_ptr<ferrow::SpaceNode>>& nodes, std::string_view home);

} // namespace brimvale::costlyremovals

#pragma once

#include <cstdint>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// Allocated sizes of items of the Trash, a few measured at once on threads this call owns, each at
// any depth and path length (see platform::allocatedSizeOf). An entry for every item given; once
// `stop` is requested, what was measured until then.
std::map<std::string, std::int64_t> trashItemSizes(const std::vector<std::string>& items,
                                                   std::stop_token stop = {});

} // namespace ferrow

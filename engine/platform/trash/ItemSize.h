#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

namespace ferrow::platform {

// Allocated bytes (512-byte blocks) of everything but folders in the tree at `path`, walked as
// `walkItem` walks it: the item itself when it is no folder (a link as the link), never past a
// link, never onto another file system, at any depth. A hard-linked file counts once per link met.
// 0 for an item that cannot be read; what was counted until then once `stop` is requested.
std::int64_t allocatedSizeOf(const std::string& path, std::stop_token stop = {});

} // namespace ferrow::platform

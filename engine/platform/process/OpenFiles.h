#pragma once

#include <cstddef>

namespace ferrow::platform {

// How many descriptors this process may have open (its soft limit): the largest size_t when
// unlimited, and the usual 1024 when the limit cannot be read. Parts of the engine that keep
// files open take a share of it.
std::size_t openFileLimit();

} // namespace ferrow::platform

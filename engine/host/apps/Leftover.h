#pragma once

#include "core/Safety.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ferrow {

// A file or folder an application left in the user's Library.
struct Leftover {
    std::string url;
    std::string bundleID;  // the owning application's identifier (read from the name for orphans)
    std::string kind;      // display label: "Cache", "Preferences", ...
    std::int64_t size = 0; // allocated bytes; 0 when not measured
    Safety safety = Safety::safe;

    const std::string& id() const { return url; }

    bool operator==(const Leftover&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::Leftover> {
    std::size_t operator()(const ferrow::Leftover& leftover) const noexcept;
};

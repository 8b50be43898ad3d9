#pragma once

#include "core/CheckedArithmetic.h"

#include <cstdint>

namespace ferrow {

// Adds a 64-bit key over a sequence in order, starting at 0. A sum beyond the 64-bit range is a
// fatal error: byte counts of real files never come near it.
template <class Range, class Key> std::int64_t sum(const Range& range, Key key) {
    std::int64_t total = 0;
    for (const auto& element : range) {
        addChecked(total, key(element), "ferrow::sum");
    }
    return total;
}

} // namespace ferrow

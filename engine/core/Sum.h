#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ferrow {

// Adds a 64-bit key over a sequence in order, starting at 0. A sum beyond the 64-bit range is a
// fatal error: byte counts of real files never come near it.
template <class Range, class Key> std::int64_t sum(const Range& range, Key key) {
    std::int64_t total = 0;
    for (const auto& element : range) {
        const std::int64_t value = key(element);
        if (__builtin_add_overflow(total, value, &total)) {
            std::fputs("ferrow::sum: 64-bit overflow\n", stderr);
            std::abort();
        }
    }
    return total;
}

} // namespace ferrow

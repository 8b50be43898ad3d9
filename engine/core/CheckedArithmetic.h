#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ferrow {

// Checked 64-bit arithmetic for byte counts and pixel counts. A result beyond the 64-bit range is
// a fatal error (counts of real files never come near it): the message names `where` and says
// "64-bit overflow".

[[noreturn]] inline void overflowed(const char* where) {
    std::fprintf(stderr, "%s: 64-bit overflow\n", where);
    std::abort();
}

inline void addChecked(std::int64_t& total, std::int64_t amount, const char* where) {
    if (__builtin_add_overflow(total, amount, &total)) {
        overflowed(where);
    }
}

inline std::int64_t multipliedChecked(std::int64_t left, std::int64_t right, const char* where) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(left, right, &product)) {
        overflowed(where);
    }
    return product;
}

} // namespace ferrow

/*
 * Formats byte counts in decimal units of 1000: `quantity` picks the unit and rounds to its
 * fraction digits, carrying upward when rounding reaches 1,000, and `string` prints that value
 * with comma-grouped whole digits, no trailing fraction zeros, then the unit.
 */
#include "core/ByteFormat.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace ferrow {
namespace {

struct Unit {
    std::string_view name;
    int fractionDigits;
};

// Index is the power of 1000; bytes and KB show whole numbers, MB one decimal, larger units two.
constexpr std::array<Unit, 7> units{{
    {"bytes", 0},
    {"KB", 0},
    {"MB", 1},
    {"GB", 2},
    {"TB", 2},
    {"PB", 2},
    {"EB", 2},
}};

// Digits of a whole number with "," between groups of three.
std::string grouped(long long whole) {
    const std::string digits = std::to_string(whole);
    // Skips a leading minus so no comma follows it: "-1234" becomes "-1,234".
    const std::size_t first = !digits.empty() && digits.front() == '-' ? 1 : 0;
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string number(double value, int fractionDigits) {
    const double scale = std::pow(10.0, fractionDigits);
    // Rounded once at the target precision: 1.25 with one digit scales to 12.5, rounds to 13, and
    // prints "1.3".
    const long long scaled = std::llround(value * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    long long fraction = scaled % static_cast<long long>(scale);
    std::string text = grouped(whole);
    if (fraction == 0) {
        return text;
    }
    std::string digits = std::to_string(fraction);
    // Restores leading zeros lost by `to_string`, then drops trailing ones: 3.05 gives fraction 5,
    // padded to "05"; 2.50 gives "50", trimmed to "5".
    digits.insert(0, static_cast<std::size_t>(fractionDigits) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return text + "." + digits;
}

} // namespace

ByteFormat::Quantity ByteFormat::quantity(std::int64_t bytes) {
    // Negative counts show as "0 bytes".
    const std::int64_t count = bytes > 0 ? bytes : 0;
    if (count < 1000) {
        return {static_cast<double>(count), 0, count == 1 ? "byte" : "bytes"};
    }
    std::size_t index = 1;
    double value = static_cast<double>(count) / 1000.0;
    // Stops at EB, the last unit, however large the value.
    while (index + 1 < units.size() && value >= 1000.0) {
        value /= 1000.0;
        ++index;
    }
    // Rounding can carry a value to 1,000 of its unit: then the next unit shows it.
    const double scale = std::pow(10.0, units[index].fractionDigits);
    // E.g. 999,960 bytes is 999.96 KB, which rounds to 1000 KB, so it moves to MB: 0.99996 rounds
    // to 1.0 and prints "1 MB".
    if (std::llround(value * scale) >= 1000 * static_cast<long long>(scale) &&
        index + 1 < units.size()) {
        value /= 1000.0;
        ++index;
    }
    const int digits = units[index].fractionDigits;
    const double rounded =
        static_cast<double>(std::llround(value * std::pow(10.0, digits))) / std::pow(10.0, digits);
    return {rounded, digits, std::string(units[index].name)};
}

std::string ByteFormat::string(std::int64_t bytes) {
    const Quantity parts = quantity(bytes);
    return number(parts.value, parts.fractionDigits) + " " + parts.unit;
}

} // namespace ferrow

/*
 * Walks the two texts with separate indices, because one number may be written with more digits in
 * one text than in the other ("007" against "7"), so positions drift apart after a digit run.
 */
#include "core/NumericCompare.h"

namespace ferrow {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit run starting at `at`, without its leading zeros.
std::string_view digitRun(std::string_view text, std::size_t& at) {
    // Moves the caller's index past the whole run.
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    std::string_view run = text.substr(start, at - start);
    // Keeps one zero, so "000" reads as "0" rather than empty.
    while (run.size() > 1 && run.front() == '0') {
        run.remove_prefix(1);
    }
    return run;
}

} // namespace

int compareNumeric(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::string_view a = digitRun(left, i);
            const std::string_view b = digitRun(right, j);
            // Without leading zeros, a longer run is a larger number.
            if (a.size() != b.size()) {
                return a.size() < b.size() ? -1 : 1;
            }
            // Runs of equal length order by their digits exactly as by their values.
            if (const int order = a.compare(b); order != 0) {
                return order < 0 ? -1 : 1;
            }
            // Equal values with different zeros count as equal: "a007" and "a7" compare as 0.
            continue;
        }
        // Unsigned, so bytes above 127 sort after ASCII.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[j]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // A text that the other merely extends comes first.
    if (i < left.size()) {
        return 1;
    }
    return j < right.size() ? -1 : 0;
}

} // namespace ferrow

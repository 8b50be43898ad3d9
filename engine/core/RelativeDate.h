#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ferrow {

// A date relative to now as the largest whole unit that fits: 3 weeks in the past, 2 hours ahead,
// 0 seconds ahead for the present moment.
struct RelativeDate {
    enum class Unit { year, month, week, day, hour, minute, second };
    Unit unit = Unit::second;
    std::int64_t count = 0;
    bool past = false;
    bool operator==(const RelativeDate&) const = default;
};
RelativeDate relativeDate(std::chrono::system_clock::time_point date,
                          std::chrono::system_clock::time_point now);

// The same in full English words: "3 weeks ago", "1 day ago", "in 2 hours", "in 0 seconds".
std::string relativeDateText(std::chrono::system_clock::time_point date,
                             std::chrono::system_clock::time_point now);

} // namespace ferrow

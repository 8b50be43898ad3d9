#pragma once

#include <chrono>
#include <string>

namespace ferrow {

// A date relative to now in full words, the largest whole unit that fits: "3 weeks ago",
// "1 day ago", "in 2 hours", "in 0 seconds" for the present moment.
std::string relativeDateText(std::chrono::system_clock::time_point date,
                             std::chrono::system_clock::time_point now);

} // namespace ferrow

#include "core/RelativeDate.h"

#include <array>
#include <cstdint>

namespace ferrow {
namespace {

struct Unit {
    const char* name;
    std::int64_t seconds;
};

// Largest first. Months and years are calendar averages, enough for "how long ago" wording.
constexpr std::array<Unit, 7> units{{
    {"year", 365 * 86400},
    {"month", 30 * 86400},
    {"week", 7 * 86400},
    {"day", 86400},
    {"hour", 3600},
    {"minute", 60},
    {"second", 1},
}};

} // namespace

std::string relativeDateText(std::chrono::system_clock::time_point date,
                             std::chrono::system_clock::time_point now) {
    // Whole seconds first: the difference of two far-apart dates does not fit in nanoseconds.
    using std::chrono::seconds;
    const std::int64_t difference =
        (std::chrono::time_point_cast<seconds>(date) - std::chrono::time_point_cast<seconds>(now))
            .count();
    const bool past = difference < 0;
    const std::int64_t magnitude = past ? -difference : difference;
    std::int64_t count = 0;
    const char* name = "second";
    for (const Unit& unit : units) {
        if (magnitude >= unit.seconds) {
            count = magnitude / unit.seconds;
            name = unit.name;
            break;
        }
    }
    const std::string amount = std::to_string(count) + " " + name + (count == 1 ? "" : "s");
    return past ? amount + " ago" : "in " + amount;
}

} // namespace ferrow

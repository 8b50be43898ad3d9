/*
 * Expresses the gap between two moments as a count of the largest unit that fits, using one
 * largest-first table shared by the numeric form and the English text.
 */
#include "core/RelativeDate.h"

#include <array>

namespace ferrow {
namespace {

// A unit, its singular English name and its length in seconds.
struct UnitSpan {
    RelativeDate::Unit unit;
    const char* name;
    std::int64_t seconds;
};

// Largest first. Months and years are calendar averages, enough for "how long ago" wording.
constexpr std::array<UnitSpan, 7> units{{
    {RelativeDate::Unit::year, "year", 365 * 86400},
    {RelativeDate::Unit::month, "month", 30 * 86400},
    {RelativeDate::Unit::week, "week", 7 * 86400},
    {RelativeDate::Unit::day, "day", 86400},
    {RelativeDate::Unit::hour, "hour", 3600},
    {RelativeDate::Unit::minute, "minute", 60},
    {RelativeDate::Unit::second, "second", 1},
}};

} // namespace

RelativeDate relativeDate(std::chrono::system_clock::time_point date,
                          std::chrono::system_clock::time_point now) {
    // Whole seconds first: the difference of two far-apart dates does not fit in nanoseconds.
    using std::chrono::seconds;
    // Date minus now, so a positive difference lies ahead.
    const std::int64_t difference =
        (std::chrono::time_point_cast<seconds>(date) - std::chrono::time_point_cast<seconds>(now))
            .count();
    RelativeDate relative;
    // A zero difference counts as ahead, giving "in 0 seconds".
    relative.past = difference < 0;
    const std::int64_t magnitude = relative.past ? -difference : difference;
    // A gap under one second matches no unit and keeps count 0 in seconds.
    for (const UnitSpan& span : units) {
        if (magnitude >= span.seconds) {
            // Integer division rounds down: 13 days (1,123,200 s) reach a week but not a month,
            // giving 1 week.
            relative.count = magnitude / span.seconds;
            relative.unit = span.unit;
            break;
        }
    }
    return relative;
}

std::string relativeDateText(std::chrono::system_clock::time_point date,
                             std::chrono::system_clock::time_point now) {
    const RelativeDate relative = relativeDate(date, now);
    // Kept when no table row carries the unit.
    const char* name = "second";
    for (const UnitSpan& span : units) {
        if (span.unit == relative.unit) {
            name = span.name;
        }
    }
    const std::string amount =
        std::to_string(relative.count) + " " + name + (relative.count == 1 ? "" : "s");
    return relative.past ? amount + " ago" : "in " + amount;
}

} // namespace ferrow

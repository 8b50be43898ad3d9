/*
 * Checks relativeDateText, which names the gap between a date and now in its largest whole unit,
 * as "… ago" or "in …".
 */
#include "core/RelativeDate.h"

#include "core/Dates.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

TEST(RelativeDate, LargestWholeUnitInFullWords) {
    using namespace std::chrono;
    const system_clock::time_point now(seconds(1'700'000'000));
    // Units round down: 13 days reads "1 week", 45 days "1 month" and 400 days "1 year". A zero
    // gap reads as future, "in 0 seconds".
    const std::pair<seconds, const char*> cases[] = {
        {seconds(0), "in 0 seconds"},     {seconds(-1), "1 second ago"},
        {seconds(-59), "59 seconds ago"}, {minutes(-1), "1 minute ago"},
        {hours(-3), "3 hours ago"},       {days(-1), "1 day ago"},
        {days(-2), "2 days ago"},         {days(-13), "1 week ago"},
        {days(-21), "3 weeks ago"},       {days(-45), "1 month ago"},
        {days(-400), "1 year ago"},       {days(-3 * 365), "3 years ago"},
        {hours(2), "in 2 hours"},         {days(1), "in 1 day"},
    };
    for (const auto& [offset, text] : cases) {
        EXPECT_EQ(relativeDateText(now + offset, now), text) << offset.count();
    }
}

TEST(RelativeDate, FarApartDatesDoNotOverflow) {
    using namespace std::chrono;
    const system_clock::time_point now(seconds(1'700'000'000));
    // 1800-01-01 to late 2023 is beyond the nanosecond range of a plain difference.
    EXPECT_EQ(relativeDateText(distantPast, now), "224 years ago");
    // The clock's earliest time point, far beyond that range, must also give a year count instead
    // of wrapping.
    EXPECT_EQ(relativeDateText(system_clock::time_point::min(), now), "346 years ago");
}

} // namespace
} // namespace ferrow

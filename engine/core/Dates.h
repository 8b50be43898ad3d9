#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace ferrow {

// What a missing date stands for where it must count as older than any real one: 1800-01-01.
// Far enough back for every age limit, near enough that its distance to today still fits the
// clock's nanosecond range (the year 1 does not).
inline constexpr std::chrono::system_clock::time_point distantPast{
    std::chrono::seconds(-5'364'662'400LL)};

// The moment `seconds` (and `nanoseconds`) after the epoch, held inside the clock's range
// (about 1677 to 2262): a file dated beyond it reads as the clock's last or first moment, never
// as a date wrapped to the other end.
inline std::chrono::system_clock::time_point fromEpochSeconds(std::int64_t seconds,
                                                              std::int64_t nanoseconds = 0) {
    using Clock = std::chrono::system_clock;
    using std::chrono::duration_cast;
    constexpr std::int64_t perSecond =
        duration_cast<Clock::duration>(std::chrono::seconds(1)).count();
    constexpr std::int64_t latest = Clock::duration::max().count() / perSecond;
    constexpr std::int64_t earliest = Clock::duration::min().count() / perSecond;
    if (seconds > latest) {
        return Clock::time_point::max();
    }
    if (seconds < earliest) {
        return Clock::time_point::min();
    }
    const auto part = duration_cast<Clock::duration>(
        std::chrono::nanoseconds(std::clamp<std::int64_t>(nanoseconds, 0, 999'999'999)));
    const Clock::duration whole(seconds * perSecond);
    const bool fits =
        whole.count() < 0 || part.count() <= Clock::duration::max().count() - whole.count();
    return fits ? Clock::time_point(whole + part) : Clock::time_point::max();
}

// `now` less `days` whole days, held at the clock's first moment (or, for a negative count, its
// last) when the difference leaves the clock's range.
inline std::chrono::system_clock::time_point daysBefore(std::chrono::system_clock::time_point now,
                                                        std::int64_t days) {
    using Clock = std::chrono::system_clock;
    constexpr Clock::rep perDay =
        std::chrono::duration_cast<Clock::duration>(std::chrono::hours(24)).count();
    Clock::rep span = 0;
    Clock::rep ticks = 0;
    if (__builtin_mul_overflow(days, perDay, &span) ||
        __builtin_sub_overflow(now.time_since_epoch().count(), span, &ticks)) {
        return days > 0 ? Clock::time_point::min() : Clock::time_point::max();
    }
    return Clock::time_point(Clock::duration(ticks));
}

} // namespace ferrow

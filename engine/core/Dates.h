#pragma once

#include <chrono>

namespace ferrow {

// What a missing date stands for where it must count as older than any real one: 1800-01-01.
// Far enough back for every age limit, near enough that its distance to today still fits the
// clock's nanosecond range (the year 1 does not).
inline constexpr std::chrono::system_clock::time_point distantPast{
    std::chrono::seconds(-5'364'662'400LL)};

} // namespace ferrow

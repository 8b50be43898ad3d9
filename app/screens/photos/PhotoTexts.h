#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

namespace brimvale::phototexts {

// A byte count as the engine writes it.
QString bytes(std::int64_t count);
// A moment with the abbreviated date and the short time of the current locale, such as
// "Jan 5, 2024 at 3:41 PM".
QString dateAndTime(std::chrono::system_clock::time_point moment);
// A video's running time as a player shows it: "0:07", "4:05", "1:02:05" (whole seconds,
// rounded down). Empty when it is not known (zero, negative or not a number), so that no made-up
// time is ever shown.
QString duration(double seconds);
// The summary of the marked photos in the action bar.
QString selectionSummary(int count, std::int64_t size);

} // namespace brimvale::phototexts

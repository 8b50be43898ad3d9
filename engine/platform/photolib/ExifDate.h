#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ferrow::platform {

// The moment an EXIF date names: `dateTime` as "YYYY:MM:DD HH:MM:SS", `subSeconds` as the digits
// of a decimal fraction of that second ("" for none), `offset` as "+HH:MM" or "-HH:MM" from UTC
// ("" when unknown: the date is then taken as this computer's local time). Nothing for a date
// that is blank, zero or not a real calendar date; unusable sub-seconds or offsets are ignored.
std::optional<std::chrono::system_clock::time_point>
exifDate(std::string_view dateTime, std::string_view subSeconds, std::string_view offset);

// The capture date in the EXIF data of an image: DateTimeOriginal with SubSecTimeOriginal and
// OffsetTimeOriginal. `data` is either a JPEG stream (its start is enough: the EXIF segment is
// looked for among its first markers), a TIFF file or EXIF block (starting with its TIFF header),
// or EXIF data behind "Exif" and two zero bytes. Nothing when the data holds no usable capture
// date.
std::optional<std::chrono::system_clock::time_point> exifCaptureDate(const unsigned char* data,
                                                                     std::size_t size);

} // namespace ferrow::platform

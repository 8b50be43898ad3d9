/*
 * Turns EXIF capture-date text into a system-clock moment. exifCaptureDate hands the bytes to
 * libexif, first putting the "Exif" header before bare TIFF data. It then pulls three ASCII
 * entries of the EXIF IFD through asciiEntry and passes them to exifDate. exifDate checks the
 * fixed "YYYY:MM:DD HH:MM:SS" shape and the calendar ranges before converting. With a usable
 * offset the fields are read as UTC and shifted by it; otherwise the local time zone decides
 * through mktime.
 */
#include "platform/photolib/ExifDate.h"

#include "core/Dates.h"

#include <libexif/exif-data.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace ferrow::platform {
namespace {

// The decimal number of exactly `text.size()` digits.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars alone would read "-5" as -5, so the first-character check refuses a sign. The end
    // check refuses trailing text such as "12a", and a run too long for int fails as out of range.
    if (error != std::errc() || end != text.data() + text.size() ||
        !std::isdigit(static_cast<unsigned char>(text.front()))) {
        return std::nullopt;
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    // EXIF ASCII values end in zero bytes and may be padded with spaces; only spaces are stripped
    // from the front.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// An ASCII entry of one IFD, without its terminating zero bytes; "" when absent.
std::string_view asciiEntry(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    // An entry stored in any other format counts as absent, so a malformed date is simply no date.
    if (entry == nullptr || entry->data == nullptr || entry->format != EXIF_FORMAT_ASCII) {
        return {};
    }
    // entry->size counts the terminating zero, which trimmed removes.
    return trimmed(std::string_view(reinterpret_cast<const char*>(entry->data), entry->size));
}

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

std::optional<std::chrono::system_clock::time_point>
exifDate(std::string_view dateTime, std::string_view subSeconds, std::string_view offset) {
    dateTime = trimmed(dateTime);
    // For example "2021:07:04 18:30:05" passes this check; any other length or separator is
    // refused before any digits are parsed.
    if (dateTime.size() != 19 || dateTime[4] != ':' || dateTime[7] != ':' || dateTime[10] != ' ' ||
        dateTime[13] != ':' || dateTime[16] != ':') {
        return std::nullopt;
    }
    const auto year = digits(dateTime.substr(0, 4));
    const auto month = digits(dateTime.substr(5, 2));
    const auto day = digits(dateTime.substr(8, 2));
    const auto hour = digits(dateTime.substr(11, 2));
    const auto minute = digits(dateTime.substr(14, 2));
    const auto second = digits(dateTime.substr(17, 2));
    // Second 60 is allowed for a leap second. A zero date such as "0000:00:00 00:00:00" fails on
    // year < 1. No lower bounds are needed for hour, minute or second because digits never yields
    // a negative.
    if (!year || !month || !day || !hour || !minute || !second || *year < 1 || *month < 1 ||
        *month > 12 || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February gains a day in leap years: 2024 and 2000 give 29, 1900 gives 28.
    const int daysInMonth = monthDays[*month - 1] + (*month == 2 && isLeapYear(*year) ? 1 : 0);
    if (*day < 1 || *day > daysInMonth) {
        return std::nullopt;
    }

    std::tm fields{};
    fields.tm_year = *year - 1900;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;

    offset = trimmed(offset);
    std::time_t seconds = 0;
    const auto offsetHours = offset.size() == 6 ? digits(offset.substr(1, 2)) : std::nullopt;
    const auto offsetMinutes = offset.size() == 6 ? digits(offset.substr(4, 2)) : std::nullopt;
    // Example: "+05:30" gives 5 and 30; timegm reads 18:30 as UTC and 19800 seconds are
    // subtracted, giving 13:00 UTC. Any malformed offset falls through to local time.
    if ((offset.starts_with('+') || offset.starts_with('-')) && offset.size() == 6 &&
        offset[3] == ':' && offsetHours && offsetMinutes && *offsetHours <= 14 &&
        *offsetMinutes <= 59) {
        const int sign = offset.front() == '-' ? -1 : 1;
        seconds = ::timegm(&fields) - sign * (*offsetHours * 3600 + *offsetMinutes * 60);
    } else {
        // -1 lets mktime decide whether daylight saving applies on that local date.
        fields.tm_isdst = -1;
        seconds = std::mktime(&fields);
    }

    std::chrono::nanoseconds fraction{0};
    subSeconds = trimmed(subSeconds);
    // The first nine digits are nanoseconds, padded on the right: "5" becomes 500000000 (half a
    // second) and "123" becomes 123 ms. Further digits are dropped, and text that is not all
    // digits gives no fraction.
    const std::string_view head = subSeconds.substr(0, 9);
    if (digits(head)) {
        std::string nine(head);
        nine.resize(9, '0');
        fraction = std::chrono::nanoseconds(*digits(nine));
    }
    // A date the clock cannot hold is no date: held at the clock's end, every such photo would
    // share one moment and group with the others as one burst.
    const auto when = fromEpochSeconds(seconds, fraction.count());
    if (when == std::chrono::system_clock::time_point::max() ||
        when == std::chrono::system_clock::time_point::min()) {
        return std::nullopt;
    }
    return when;
}

std::optional<std::chrono::system_clock::time_point> exifCaptureDate(const unsigned char* data,
                                                                     std::size_t size) {
    // The bound keeps the size, plus the 6 header bytes added below, within the unsigned int that
    // libexif takes.
    if (data == nullptr || size == 0 || size > UINT32_MAX - 6) {
        return std::nullopt;
    }
    // libexif expects a JPEG stream or the "Exif" header; a bare TIFF header gets the latter.
    std::string withHeader;
    // Little-endian ("II") and big-endian ("MM") TIFF headers.
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)) {
        withHeader.assign("Exif\0\0", 6);
        withHeader.append(reinterpret_cast<const char*>(data), size);
        // withHeader lives until the function returns, so data stays valid while libexif parses
        // it.
        data = reinterpret_cast<const unsigned char*>(withHeader.data());
        size = withHeader.size();
    }
    const std::unique_ptr<ExifData, ExifDataRelease> exif(
        exif_data_new_from_data(data, static_cast<unsigned int>(size)));
    if (!exif) {
        return std::nullopt;
    }
    return exifDate(asciiEntry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL),
                    asciiEntry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL),
                    asciiEntry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL));
}

} // namespace ferrow::platform

/*
 * Checks how EXIF date text, sub-second digits and a UTC offset become a clock time point, and how
 * the capture date is pulled from JPEG bytes and from bare TIFF bytes. Table cases compare
 * nanoseconds since 1970 through a helper that maps no date to -1. Cases without a usable offset
 * compare against mktime of the same fields, so they hold in whatever time zone the test runs.
 */
#include "platform/photolib/ExifDate.h"

#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

#include <ctime>

namespace ferrow::platform {
namespace {

using namespace std::chrono;

// Nanoseconds since 1970 of an EXIF date, or -1 for none.
std::int64_t nanosecondsOf(const std::optional<system_clock::time_point>& date) {
    // -1 stands for no date; no case expects a real date of exactly -1 ns, the nearest being
    // -500,000,000 for 1969:12:31 23:59:59.5.
    return date ? duration_cast<nanoseconds>(date->time_since_epoch()).count() : -1;
}

TEST(ExifDate, ReadsDateSubSecondsAndOffset) {
    struct Case {
        const char* dateTime;
        const char* subSeconds;
        const char* offset;
        std::int64_t expected; // nanoseconds since 1970, -1 for none
    };
    // 2023-11-14 22:13:20 UTC is 1,700,000,000.
    const Case cases[] = {
        {"2023:11:14 22:13:20", "", "+00:00", 1'700'000'000'000'000'000},
        {"2023:11:15 00:13:20", "25", "+02:00", 1'700'000'000'250'000'000},
        {"2023:11:14 17:13:20", "007", "-05:00", 1'700'000'000'007'000'000},
        {"2023:11:14 22:13:20", "1234567891", "+00:00", 1'700'000'000'123'456'789},
        {"2023:11:14 22:13:20", "abc", "+00:00", 1'700'000'000'000'000'000},
        {"2024:02:29 00:00:00", "", "+00:00", 1'709'164'800'000'000'000},
        {"2023:02:29 00:00:00", "", "+00:00", -1},
        {"0000:00:00 00:00:00", "", "", -1},
        {"                   ", "", "", -1},
        {"2023-11-14 22:13:20", "", "", -1},
        {"2023:13:01 00:00:00", "", "", -1},
        {"2023:11:14 24:00:00", "", "", -1},
        {"2023:11:14 2:13:20", "", "", -1},
        {"-023:11:14 22:13:20", "", "", -1},
        // Dates the clock cannot hold (before 1677-09-21 or after 2262-04-11) are no date.
        {"1969:12:31 23:59:59", "5", "+00:00", -500'000'000},
        {"1677:09:22 00:00:00", "", "+00:00", -9'223'286'400'000'000'000},
        {"1677:09:21 00:00:00", "", "+00:00", -1},
        {"1000:01:01 00:00:00", "", "", -1},
        {"2262:04:11 00:00:00", "999999999", "+00:00", 9'223'286'400'999'999'999},
        {"2262:04:12 00:00:00", "", "+00:00", -1},
        {"9999:12:31 23:59:59", "5", "", -1},
    };
    for (const Case& c : cases) {
        // Second row traced: 00:13:20 at +02:00 is 22:13:20 UTC, and sub-seconds "25" are read as
        // a fraction, 0.25 s, giving 1,700,000,000.25 s; "1234567891" keeps only its first nine
        // digits, and "abc" adds nothing.
        EXPECT_EQ(nanosecondsOf(exifDate(c.dateTime, c.subSeconds, c.offset)), c.expected)
            << c.dateTime << " / " << c.subSeconds << " / " << c.offset;
    }
}

TEST(ExifDate, WithoutUsableOffsetTheDateIsLocalTime) {
    std::tm fields{};
    fields.tm_year = 2023 - 1900;
    fields.tm_mon = 6;
    fields.tm_mday = 1;
    fields.tm_hour = 12;
    fields.tm_isdst = -1;
    // mktime with tm_isdst -1 lets the C library decide daylight saving for 1 July, so the
    // expected value is the same wall-clock time read in the process's own zone.
    const std::int64_t local = std::mktime(&fields) * 1'000'000'000LL;
    // Each offset lacks a sign, has a one-digit hour, an hour beyond 24, or the wrong separator,
    // so none is usable.
    for (const char* offset : {"", "02:00", "+2:00", "+25:00", "+02-00"}) {
        EXPECT_EQ(nanosecondsOf(exifDate("2023:07:01 12:00:00", "", offset)), local) << offset;
    }
}

TEST(ExifDate, CaptureDateComesFromDateTimeOriginalOfJpegAndTiffData) {
    const testsupport::ExifFields fields{"2023:11:15 00:13:20", "5", "+02:00", 6};
    const std::string jpeg =
        testsupport::jpegWithExif(QImage(16, 16, QImage::Format_RGB32), fields);
    const auto fromJpeg =
        exifCaptureDate(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    EXPECT_EQ(nanosecondsOf(fromJpeg), 1'700'000'000'500'000'000);

    // Dropping the first six bytes of the EXIF block leaves the TIFF data, which exifCaptureDate
    // must accept directly.
    const std::string tiff = testsupport::exifBlock(fields).substr(6);
    EXPECT_EQ(nanosecondsOf(exifCaptureDate(reinterpret_cast<const unsigned char*>(tiff.data()),
                                            tiff.size())),
              1'700'000'000'500'000'000);

    const std::string withoutDate =
        testsupport::jpegWithExif(QImage(16, 16, QImage::Format_RGB32), {"", "", "", 6});
    const std::string garbage(1000, '\xFF');
    // A JPEG with empty date fields, bytes with no structure, and a four-byte little-endian TIFF
    // header with nothing after it all give no date.
    for (const std::string& bytes : {withoutDate, garbage, std::string("II*\0", 4)}) {
        EXPECT_FALSE(
            exifCaptureDate(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    }
}

} // namespace
} // namespace ferrow::platform

/*
 * Checks reading of a QuickTime/MP4 movie header from a file: duration, pixel size with
 * quarter-turn rotation, and creation time counted from the format's own epoch, plus refusal of
 * damaged or malformed box structures. Each case builds box bytes in memory with the fixture
 * helpers, writes them to a temporary file and reads them through a RegularFile, so the parser
 * sees a real file and its size.
 */
#include "platform/photolib/MovieHeader.h"

#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

using namespace std::chrono;
using testsupport::bigEndian32;
using testsupport::bigEndian64;
using testsupport::box;
using testsupport::movieBox;
using testsupport::movieEpochOffset;
using testsupport::MovieFields;

// A file-type box with a brand, a zero minor version and one compatible brand, placed first in
// every good case.
const std::string ftyp = box("ftyp", std::string("qt  ") + bigEndian32(0) + "qt  ");

// The return expression reads the header while the file and its folder still exist; the folder is
// removed afterwards.
std::optional<MovieHeader> headerOf(const std::string& bytes) {
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "movie.mov", bytes);
    const auto file = RegularFile::open(folder / "movie.mov");
    EXPECT_TRUE(file.has_value());
    return readMovieHeader(*file);
}

struct HeaderCase {
    const char* name;
    MovieFields fields;
    double duration;
    int width;
    int height;
};

class MovieHeaderCases : public testing::TestWithParam<HeaderCase> {};

TEST_P(MovieHeaderCases, ReadsDurationSizeAndCreationTime) {
    const HeaderCase& c = GetParam();
    // An empty free box between the file type and the movie box must be stepped over.
    const auto header = headerOf(ftyp + box("free", "") + movieBox(c.fields));
    ASSERT_TRUE(header.has_value());
    EXPECT_DOUBLE_EQ(header->duration, c.duration);
    EXPECT_EQ(header->pixelWidth, c.width);
    EXPECT_EQ(header->pixelHeight, c.height);
    // A creation time of 0 is treated as unset and gives no date; otherwise subtracting the epoch
    // offset gives seconds since 1970.
    if (c.fields.creationTime == 0) {
        EXPECT_FALSE(header->creationDate.has_value());
    } else {
        ASSERT_TRUE(header->creationDate.has_value());
        EXPECT_EQ(duration_cast<seconds>(header->creationDate->time_since_epoch()).count(),
                  std::int64_t(c.fields.creationTime - movieEpochOffset));
    }
}

// Duration is units over time scale: 9000/600 = 15, 2500/1000 = 2.5, 45/30 = 1.5, and a zero time
// scale gives 0 rather than dividing; the sixth field swaps width and height, and the seventh is
// set in the version-1 cases.
INSTANTIATE_TEST_SUITE_P(
    Movies, MovieHeaderCases,
    testing::Values(
        HeaderCase{"version0",
                   {movieEpochOffset + 1'700'000'000, 600, 9000, 1920, 1080},
                   15.0,
                   1920,
                   1080},
        HeaderCase{"version1",
                   {movieEpochOffset + 1'600'000'000, 1000, 2500, 640, 480, false, true},
                   2.5,
                   640,
                   480},
        HeaderCase{
            "quarterTurn", {movieEpochOffset + 5, 30, 45, 1920, 1080, true}, 1.5, 1080, 1920},
        HeaderCase{"soundOnly", {0, 44100, 44100, 0, 0, false, false, false}, 1.0, 0, 0},
        HeaderCase{"zeroTimeScale", {movieEpochOffset + 5, 0, 45, 320, 240}, 0.0, 320, 240},
        HeaderCase{"before1970", {movieEpochOffset - 86'400, 1, 1, 64, 48}, 1.0, 64, 48},
        // 2262-04-11 00:00 UTC, the clock's last whole day.
        HeaderCase{
            "lastDay", {movieEpochOffset + 9'223'286'400, 1, 1, 64, 48, false, true}, 1.0, 64, 48}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The time still fits the header's 64-bit field, so the rest of the header is read and only the
// date is dropped; 600 units at 600 per second is 1 s.
TEST(MovieHeader, CreationTimeBeyondTheClockIsNoDate) {
    // 2263 fits the box's 64-bit field but not the clock's nanoseconds.
    MovieFields fields{movieEpochOffset + 9'250'000'000, 600, 600, 64, 48, false, true};
    const auto header = headerOf(ftyp + movieBox(fields));
    ASSERT_TRUE(header.has_value());
    EXPECT_FALSE(header->creationDate.has_value());
    EXPECT_DOUBLE_EQ(header->duration, 1.0);
}

TEST(MovieHeader, LargeSizedMediaBoxIsSkippedWithoutReadingIt) {
    // A 64-bit sized "mdat" whose size runs to the end of a sparse file.
    testsupport::TempDir folder;
    const std::string path = folder / "big.mp4";
    // 300,000,000 bytes written sparsely, so the large media box takes no real disk space and the
    // parser has to step past it to reach the movie box.
    testsupport::writeSparseMovie(path, 300'000'000, MovieFields{movieEpochOffset + 10, 600, 600});
    const auto file = RegularFile::open(path);
    ASSERT_TRUE(file.has_value());
    const auto header = readMovieHeader(*file);
    ASSERT_TRUE(header.has_value());
    EXPECT_DOUBLE_EQ(header->duration, 1.0);

    // Size field 1 means a 64-bit size follows the type; 16 + 4 covers that 16-byte header and the
    // four data bytes, so the movie box after it is found, giving 20/10 = 2 s.
    const std::string wide = ftyp + bigEndian32(1) + "mdat" + bigEndian64(16 + 4) + "data" +
                             movieBox(MovieFields{0, 10, 20});
    const auto viaLargeSize = headerOf(wide);
    ASSERT_TRUE(viaLargeSize.has_value());
    EXPECT_DOUBLE_EQ(viaLargeSize->duration, 2.0);
}

TEST(MovieHeader, DamagedOrHostileFilesGiveNothing) {
    const std::string good = movieBox(MovieFields{0, 10, 20});
    std::string manyBoxes;
    for (int i = 0; i < 120'000; ++i) {
        manyBoxes += box("free", "");
    }
    // Sizes beyond the file or the parent, sizes below the header itself (4 < 8, large size 8 <
    // 16), a header too short for its fields, no header at all, and 120,000 empty boxes ahead of a
    // good movie box must all give nothing.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a movie", std::string(4096, 'x')},
        {"truncated movie", ftyp + good.substr(0, good.size() - 40)},
        {"box larger than the file", ftyp + bigEndian32(0x7FFFFFFF) + "moov" + good},
        {"box smaller than its header", ftyp + bigEndian32(4) + "moov" + good},
        {"large size below 16", ftyp + bigEndian32(1) + "moov" + bigEndian64(8) + good},
        {"large size beyond the file", ftyp + bigEndian32(1) + "mdat" + bigEndian64(~0ULL) + good},
        {"child beyond its parent", box("moov", bigEndian32(5000) + "mvhd" + std::string(100, 0))},
        {"movie header too short", box("moov", box("mvhd", std::string(10, '\0')))},
        {"no movie header", box("moov", box("trak", ""))},
        {"endless chain of boxes", manyBoxes + good},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(headerOf(bytes).has_value()) << name;
    }
}

} // namespace
} // namespace ferrow::platform

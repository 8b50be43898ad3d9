/*
 * Checks the text that ByteFormat::string and the free function bytesString give for byte counts,
 * with one parameterized case per table row.
 */
#include "core/ByteFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace ferrow {
namespace {

struct Case {
    std::int64_t bytes;
    const char* text;
};

class ByteFormatTable : public ::testing::TestWithParam<Case> {};

TEST_P(ByteFormatTable, FormatsInDecimalFileStyle) {
    EXPECT_EQ(ByteFormat::string(GetParam().bytes), GetParam().text);
    // The two entry points must agree on every row.
    EXPECT_EQ(bytesString(GetParam().bytes), GetParam().text);
}

// Units step by 1000 and round at the half, so 999'999 is 999.999 KB, which rounds to 1000 KB and
// reads "1 MB". Counts below one read "0 bytes". MB keeps one decimal and GB two.
INSTANTIATE_TEST_SUITE_P(
    Rules, ByteFormatTable,
    ::testing::Values(Case{0, "0 bytes"}, Case{-1, "0 bytes"},
                      Case{std::numeric_limits<std::int64_t>::min(), "0 bytes"}, Case{1, "1 byte"},
                      Case{999, "999 bytes"}, Case{1000, "1 KB"}, Case{1499, "1 KB"},
                      Case{1500, "2 KB"}, Case{999'499, "999 KB"}, Case{999'999, "1 MB"},
                      Case{1'000'000, "1 MB"}, Case{1'250'000, "1.3 MB"},
                      Case{12'340'000, "12.3 MB"}, Case{999'960'000, "1 GB"},
                      Case{1'000'000'000, "1 GB"}, Case{1'234'567'890, "1.23 GB"},
                      Case{1'500'000'000, "1.5 GB"}, Case{2'000'000'000'000, "2 TB"},
                      Case{std::numeric_limits<std::int64_t>::max(), "9.22 EB"}));

} // namespace
} // namespace ferrow

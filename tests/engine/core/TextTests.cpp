/*
 * Checks the string-view helpers in Text: lines, blank-separated words, trimming, and non-empty
 * pieces split on one character.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

using Views = std::vector<std::string_view>;

TEST(Text, LinesKeepInnerEmptyLinesAndEndWithTheLastBreak) {
    // A final break ends the last line instead of opening an empty one, so a lone "\n" is one
    // empty line. Only "\n" splits, which leaves "\r" in the line.
    const struct Case {
        std::string text;
        Views expected;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\n\nthree\n", {"one", "", "three"}},
        {"a\r\nb", {"a\r", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(c.text), c.expected) << c.text;
    }
}

TEST(Text, WordsAndTrimmingSkipBlanks) {
    EXPECT_EQ(words("  cpu  12\t34 "), (Views{"cpu", "12", "34"}));
    EXPECT_EQ(words(" \t "), Views{});
    EXPECT_EQ(trimmed(" \t value \r\n"), "value");
    EXPECT_EQ(trimmed(" \n "), "");
    EXPECT_EQ(trimmed("inner  space"), "inner  space");
    // A second argument sets which characters are trimmed, so "\r" stays when only space and tab
    // are named.
    EXPECT_EQ(trimmed(" \t value \r", " \t"), "value \r");
}

TEST(Text, NonEmptyPiecesDropEmptyRuns) {
    const struct Case {
        std::string text;
        Views expected;
    } cases[] = {
        {"", {}},
        {"..", {}},
        {"com.example.app", {"com", "example", "app"}},
        {".lead..inner.trail.", {"lead", "inner", "trail"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nonEmptyPieces(c.text, '.'), c.expected) << c.text;
    }
}

} // namespace
} // namespace ferrow

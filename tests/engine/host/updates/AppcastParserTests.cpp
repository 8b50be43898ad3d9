/*
 * Checks AppcastParser::latestVersion against a table of feeds, each compared with an expected
 * Version or with nullopt. feed wraps items in an RSS channel that declares the given namespace
 * prefix. item wraps markup in an <item> with a title. enclosure adds fixed length and type
 * attributes after the caller's own. The cases fix which elements and attributes the parser reads,
 * which item wins on ties and pre-releases, and how far it reads before malformed markup stops it.
 */
#include "host/updates/AppcastParser.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using Version = AppcastParser::Version;

// The prefix only changes the xmlns declaration; items keep whatever prefix they spell. So
// feed(..., "su") with su: markup tests a declared prefix that the parser still does not match.
std::string feed(const std::string& items, const std::string& prefix = "sparkle") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\" xmlns:" + prefix +
           "=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n<channel>\n<title>App</"
           "title>\n" +
           items + "</channel>\n</rss>\n";
}

std::string item(const std::string& inner) {
    return "<item>\n<title>Version</title>\n" + inner + "\n</item>\n";
}

std::string enclosure(const std::string& attributes) {
    // The caller's attributes come first, so cases that pass two version attributes control their
    // order. Length and type are always the same and carry no meaning for the tests.
    return "<enclosure " + attributes + " length=\"100\" type=\"application/octet-stream\"/>";
}

TEST(AppcastParserTest, NewestVersionOfFeeds) {
    struct Case {
        std::string name;
        std::string bytes;
        // nullopt means the feed must yield no version at all, which differs from a version that
        // has no link.
        std::optional<Version> expected;
    };
    // Shared by the tie case, where the expected link must be the first 1.10 item's url and not
    // the third's.
    const std::string link = "https://example.com/app-1.10.zip";
    // Per these expectations, a non-blank shortVersionString element beats enclosure attributes,
    // and an enclosure's shortVersionString beats its version attribute whatever their order. A
    // later enclosure's version replaces an earlier one, while an earlier url survives unless a
    // later url fails to form a URL. Among items, the first strictly newest is kept. Markup that
    // breaks partway still returns the best of the items completed before the break.
    const std::vector<Case> cases{
        {"no items", feed(""), std::nullopt},
        {"not XML at all", "version 2.0", std::nullopt},
        {"element version with link",
         feed(item("<sparkle:shortVersionString>2.1</sparkle:shortVersionString>" +
                   enclosure("url=\"https://example.com/a.zip\" sparkle:version=\"210\""))),
         Version{"2.1", "https://example.com/a.zip"}},
        {"element text trimmed",
         feed(item("<sparkle:shortVersionString>\n   3.0 \t\n</sparkle:shortVersionString>")),
         Version{"3.0", std::nullopt}},
        {"blank element falls back to the enclosure",
         feed(item("<sparkle:shortVersionString>  \n </sparkle:shortVersionString>" +
                   enclosure("url=\"https://example.com/b.zip\" sparkle:version=\"1.5\""))),
         Version{"1.5", "https://example.com/b.zip"}},
        {"short version attribute before version attribute",
         feed(item(enclosure("sparkle:version=\"150\" sparkle:shortVersionString=\"1.5\""))),
         Version{"1.5", std::nullopt}},
        {"enclosure version kept untrimmed", feed(item(enclosure("sparkle:version=\" 1.5 \""))),
         Version{" 1.5 ", std::nullopt}},
        {"version element is not read", feed(item("<sparkle:version>9.0</sparkle:version>")),
         std::nullopt},
        {"last enclosure decides the version; the link is kept without url",
         feed(item(enclosure("url=\"https://example.com/c.zip\" sparkle:version=\"1.0\"") +
                   enclosure("sparkle:version=\"1.1\""))),
         Version{"1.1", "https://example.com/c.zip"}},
        {"a url that forms no URL clears the link",
         feed(item(enclosure("url=\"https://example.com/d.zip\" sparkle:version=\"1.0\"") +
                   enclosure("url=\"http://exa mple.com/%zz\" sparkle:version=\"1.0\""))),
         Version{"1.0", std::nullopt}},
        {"enclosure without a version gives nothing",
         feed(item(enclosure("url=\"https://x.io/e\""))), std::nullopt},
        {"1.9, 1.10, 1.10: the first 1.10 wins",
         feed(item(enclosure("url=\"https://example.com/1.9.zip\" sparkle:version=\"1.9\"")) +
              item(enclosure("url=\"" + link + "\" sparkle:version=\"1.10\"")) +
              item(enclosure("url=\"https://example.com/again.zip\" sparkle:version=\"1.10\""))),
         Version{"1.10", link}},
        {"a release after its pre-releases wins over them",
         feed(item(enclosure("sparkle:version=\"2.0\"")) +
              item(enclosure("sparkle:version=\"2.0b3\"")) +
              item(enclosure("sparkle:version=\"2.0-rc1\""))),
         Version{"2.0", std::nullopt}},
        {"another prefix is not recognised",
         feed(item("<su:shortVersionString>4.0</su:shortVersionString>" +
                   enclosure("url=\"https://example.com/f.zip\" su:version=\"4.0\"")),
              "su"),
         std::nullopt},
        {"prefix matched literally, case-sensitively",
         feed(item("<sparkle:ShortVersionString>4.0</sparkle:ShortVersionString>" +
                   enclosure("SPARKLE:version=\"4.0\""))),
         std::nullopt},
        {"CDATA text is not collected",
         feed(item("<sparkle:shortVersionString><![CDATA[5.0]]></sparkle:shortVersionString>" +
                   enclosure("sparkle:version=\"4.9\""))),
         Version{"4.9", std::nullopt}},
        {"entities are resolved",
         feed(item("<sparkle:shortVersionString>6.0&#x20;beta</sparkle:shortVersionString>" +
                   enclosure("url=\"https://example.com/g.zip?a=1&amp;b=2\""))),
         Version{"6.0 beta", "https://example.com/g.zip?a=1&b=2"}},
        {"text after a child element is not collected",
         feed(item("<sparkle:shortVersionString>7.<b/>5</sparkle:shortVersionString>")),
         Version{"7.", std::nullopt}},
        {"broken inside the third item: best of the first two",
         feed(item(enclosure("sparkle:version=\"2.0\"")) +
              item(enclosure("sparkle:version=\"2.5\"")) +
              "<item><sparkle:shortVersionString>9.0</sparkle:shortVersionString><enclosure"),
         Version{"2.5", std::nullopt}},
        {"a mismatched end tag stops the reading",
         feed(item(enclosure("sparkle:version=\"2.0\"")) +
              item(enclosure("sparkle:version=\"3.0\"")) + "</rss>" +
              item(enclosure("sparkle:version=\"8.0\""))),
         Version{"3.0", std::nullopt}},
    };
    for (const Case& c : cases) {
        // Tags any failure in this iteration with the case name; otherwise the EXPECT alone would
        // not show which feed failed.
        SCOPED_TRACE(c.name);
        // A new parser for each case keeps any instance state of one feed out of the next.
        EXPECT_EQ(AppcastParser().latestVersion(c.bytes), c.expected);
    }
}

} // namespace
} // namespace ferrow

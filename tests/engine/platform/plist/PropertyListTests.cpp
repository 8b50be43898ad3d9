#include "platform/plist/PropertyList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

PlistValue sample() {
    PlistValue::Dictionary members;
    members["CFBundleIdentifier"] = PlistValue(std::string("com.example.Notes"));
    members["Enabled"] = PlistValue(true);
    members["Count"] = PlistValue(std::int64_t{42});
    members["Negative"] = PlistValue(std::int64_t{-7});
    members["Ratio"] = PlistValue(0.5);
    // 2021-01-01 00:00:00 UTC.
    members["Last Backup Date"] = PlistValue(PlistValue::Date(std::chrono::seconds(1609459200)));
    members["Blob"] = PlistValue(PlistValue::Data{0, 1, 2, 255});
    members["Arguments"] = PlistValue(
        PlistValue::Array{PlistValue(std::string("-a")), PlistValue(std::string("naïve ü"))});
    return PlistValue(std::move(members));
}

void expectSample(const PlistValue& value) {
    EXPECT_EQ(value.stringFor("CFBundleIdentifier"), "com.example.Notes");
    EXPECT_EQ(value.boolFor("Enabled"), true);
    EXPECT_EQ(value.integerFor("Count"), 42);
    EXPECT_EQ(value.integerFor("Negative"), -7);
    ASSERT_NE(value.find("Ratio"), nullptr);
    EXPECT_DOUBLE_EQ(*value.find("Ratio")->real(), 0.5);
    EXPECT_EQ(value.dateFor("Last Backup Date"),
              PlistValue::Date(std::chrono::seconds(1609459200)));
    ASSERT_NE(value.find("Blob"), nullptr);
    EXPECT_EQ(*value.find("Blob")->data(), (PlistValue::Data{0, 1, 2, 255}));
    const auto* arguments = value.find("Arguments");
    ASSERT_NE(arguments, nullptr);
    ASSERT_NE(arguments->array(), nullptr);
    ASSERT_EQ(arguments->array()->size(), 2u);
    EXPECT_EQ(*(*arguments->array())[1].string(), "naïve ü");
    // Wrong kinds and missing keys give nothing.
    EXPECT_EQ(value.stringFor("Count"), std::nullopt);
    EXPECT_EQ(value.boolFor("Missing"), std::nullopt);
}

TEST(PropertyList, XmlAndBinaryRoundTrip) {
    TempDir dir;
    ASSERT_TRUE(writeXmlPropertyList(dir / "xml.plist", sample()));
    ASSERT_TRUE(writeBinaryPropertyList(dir / "binary.plist", sample()));
    EXPECT_EQ(testsupport::readFile(dir / "binary.plist").substr(0, 6), "bplist");
    for (const char* name : {"xml.plist", "binary.plist"}) {
        SCOPED_TRACE(name);
        const auto value = readPropertyList(dir / name);
        ASSERT_TRUE(value.has_value());
        expectSample(*value);
    }
}

TEST(PropertyList, BadInputGivesNothing) {
    TempDir dir;
    writeFile(dir / "garbage.plist", "this is not a property list");
    writeFile(dir / "truncated.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b");
    writeFile(dir / "bad-binary.plist", std::string("bplist00\xff\xff\xff\xff\x00\x01", 14));
    writeFile(dir / "empty.plist", "");
    testsupport::makeDirs(dir / "folder.plist");
    for (const char* name : {"garbage.plist", "truncated.plist", "bad-binary.plist", "empty.plist",
                             "folder.plist", "missing.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readPropertyList(dir / name).has_value());
    }
}

TEST(PropertyList, OversizedFileIsNeverParsed) {
    TempDir dir;
    ASSERT_TRUE(writeXmlPropertyList(dir / "big.plist", sample()));
    EXPECT_TRUE(readPropertyList(dir / "big.plist").has_value());
    EXPECT_FALSE(readPropertyList(dir / "big.plist", 16).has_value());
}

// Nested arrays `depth` deep, as a property list written by our own writer.
PlistValue nested(int depth) {
    PlistValue value(PlistValue::Array{});
    for (int i = 1; i < depth; ++i) {
        value = PlistValue(PlistValue::Array{std::move(value)});
    }
    return value;
}

TEST(PropertyList, DeepNestingIsRefusedBeforeParsing) {
    // The parser underneath recurses without limit; half a million levels used to crash it.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 500000; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < 500000; ++i) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_FALSE(parsePropertyList(xml).has_value());

    TempDir dir;
    ASSERT_TRUE(writeBinaryPropertyList(dir / "shallow.plist", nested(10)));
    ASSERT_TRUE(writeBinaryPropertyList(dir / "deep.plist", nested(200)));
    ASSERT_TRUE(writeXmlPropertyList(dir / "deep.xml", nested(200)));
    EXPECT_TRUE(readPropertyList(dir / "shallow.plist").has_value());
    EXPECT_FALSE(readPropertyList(dir / "deep.plist").has_value());
    EXPECT_FALSE(readPropertyList(dir / "deep.xml").has_value());
}

TEST(PropertyList, BinaryCycleIsRefused) {
    // A one-element array whose only reference points back at itself.
    std::string bytes = "bplist00";
    bytes += std::string("\xA1\x00", 2); // object 0 at offset 8: array of one, ref 0
    const std::size_t table = bytes.size();
    bytes += '\x08'; // offset table: object 0 at 8
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = 1; // one object
    trailer[31] = static_cast<char>(table);
    bytes += trailer;
    EXPECT_FALSE(parsePropertyList(bytes).has_value());
}

} // namespace
} // namespace ferrow::platform

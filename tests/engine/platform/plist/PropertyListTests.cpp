/*
 * Checks that property lists written as XML or binary read back with every value kind intact, and
 * that reading refuses bad, oversized, too deeply nested, cyclic, over-expanding or NUL-holding
 * input by returning no value. Binary inputs are built byte by byte with bigEndian, marker,
 * arrayOf and binaryList. These follow the binary property list layout: a header, the encoded
 * objects, an offset table and a 32-byte trailer. The XML inputs use long runs of array tags,
 * markup hidden in comments and CDATA, and character references.
 */
#include "platform/plist/PropertyList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Builds one dictionary holding each value kind the reader must restore: text, a boolean, a
// positive and a negative integer, a real, a date, data with a byte above 127, and an array with
// non-ASCII text.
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

// The typed getters return optionals, while find and the kind accessors return pointers. Each
// pointer is asserted before it is dereferenced, so a missing value fails the test instead of
// crashing it.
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
    // The binary file must begin with the bplist magic, so the loop below really covers two
    // formats and not two XML files. The same readPropertyList call then reads both, telling them
    // apart by content.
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
    // The explicit length of 14 keeps the bytes after the embedded NUL, which a plain C string
    // would cut off at the first zero.
    writeFile(dir / "bad-binary.plist", std::string("bplist00\xff\xff\xff\xff\x00\x01", 14));
    writeFile(dir / "empty.plist", "");
    // A folder named like a list and a file that was never written are refused just like bad
    // content.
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
    // The second argument caps the size of file that is read. 16 bytes is far below the sample's
    // XML, so a valid file is refused once it is too big.
    EXPECT_FALSE(readPropertyList(dir / "big.plist", 16).has_value());
}

// Nested arrays `depth` deep, as a property list written by our own writer.
PlistValue nested(int depth) {
    // The innermost empty array counts as the first level and each pass wraps one more around it,
    // so nested(10) holds ten arrays.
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
    // Refusal is expected before parsing, so the depth has to be judged on the raw text ahead of a
    // parser that would recurse through all these levels.
    EXPECT_FALSE(parsePropertyList(xml).has_value());

    TempDir dir;
    ASSERT_TRUE(writeBinaryPropertyList(dir / "shallow.plist", nested(10)));
    ASSERT_TRUE(writeBinaryPropertyList(dir / "deep.plist", nested(200)));
    ASSERT_TRUE(writeXmlPropertyList(dir / "deep.xml", nested(200)));
    // Ten levels are read and two hundred refused in both formats, so the depth limit lies between
    // the two.
    EXPECT_TRUE(readPropertyList(dir / "shallow.plist").has_value());
    EXPECT_FALSE(readPropertyList(dir / "deep.plist").has_value());
    EXPECT_FALSE(readPropertyList(dir / "deep.xml").has_value());
}

TEST(PropertyList, BinaryCycleIsRefused) {
    // A one-element array whose only reference points back at itself.
    std::string bytes = "bplist00";
    bytes += std::string("\xA1\x00", 2); // object 0 at offset 8: array of one, ref 0
    // The table starts right after the eight-byte header and the two-byte object, at offset 10,
    // which fits the one-byte offset size.
    const std::size_t table = bytes.size();
    bytes += '\x08'; // offset table: object 0 at 8
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = 1; // one object
    // The table offset is the trailer's last eight bytes, big-endian, and 10 fits in the last of
    // them. The top-object field, bytes 16 to 23, stays zero, so the self-referencing array is the
    // root.
    trailer[31] = static_cast<char>(table);
    bytes += trailer;
    // Expanding reference 0 inside object 0 would revisit the same array without end, so the
    // reader must detect the cycle and give nothing.
    EXPECT_FALSE(parsePropertyList(bytes).has_value());
}

std::string bigEndian(std::uint64_t value, int size) {
    std::string bytes;
    // Emits the lowest `size` bytes of value, most significant first. For example, bigEndian(10,
    // 4) gives 00 00 00 0A.
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

// The marker of an object of `type` holding `count` items, bytes or references.
std::string marker(std::uint8_t type, std::uint64_t count) {
    // A count up to 14 fits in the marker's low four bits. From 15 up, those bits are 0x0F and an
    // eight-byte integer object follows with the count, so marker(0xA, 200) is 1 + 1 + 8 = 10
    // bytes.
    if (count < 15) {
        return std::string(1, static_cast<char>((type << 4) | count));
    }
    return std::string(1, static_cast<char>((type << 4) | 0x0F)) + '\x13' + bigEndian(count, 8);
}

// Each reference takes two bytes, matching the reference size that binaryList writes into the
// trailer.
std::string arrayOf(const std::vector<std::uint64_t>& refs) {
    std::string object = marker(0xA, refs.size());
    for (const std::uint64_t ref : refs) {
        object += bigEndian(ref, 2);
    }
    return object;
}

// A binary property list of the given encoded objects, object 0 at the top, with 4-byte offsets
// and 2-byte references.
std::string binaryList(const std::vector<std::string>& objects) {
    // Each object's offset is recorded before the object is appended, so table entry i is where
    // object i starts; the first entry is 8, just past the header.
    std::string bytes = "bplist00";
    std::string table;
    for (const std::string& object : objects) {
        table += bigEndian(bytes.size(), 4);
        bytes += object;
    }
    const std::size_t tableOffset = bytes.size();
    bytes += table;
    // The 32-byte trailer holds six unused bytes, the offset size 4 and the reference size 2. Then
    // come eight bytes each for the object count, the top object 0 and the table's offset.
    bytes += std::string(6, '\0') + '\x04' + '\x02';
    bytes += bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(tableOffset, 8);
    return bytes;
}

// Arrays `levels` deep, each holding the next one twice: a few hundred bytes that expand to
// 2^levels copies of the innermost string.
std::string doubledArrays(int levels) {
    // Object i refers to object i + 1 twice, and the last object, at index `levels`, is the
    // one-character string. Eight levels therefore expand to 2^8 = 256 copies.
    std::vector<std::string> objects;
    for (int i = 0; i < levels; ++i) {
        objects.push_back(
            arrayOf({static_cast<std::uint64_t>(i + 1), static_cast<std::uint64_t>(i + 1)}));
    }
    objects.push_back(marker(0x5, 1) + "x");
    return binaryList(objects);
}

TEST(PropertyList, SharedObjectsAreExpandedWithinABudget) {
    // One text referenced by many entries, as writers share repeated values: read as it stands.
    std::vector<std::string> shared{arrayOf(std::vector<std::uint64_t>(200, 1)),
                                    marker(0x5, 5) + "value"};
    // Two hundred references exceed 14, so the array uses the extended count form. One string
    // object shared this way must still be read.
    const auto value = parsePropertyList(binaryList(shared));
    ASSERT_TRUE(value.has_value());
    ASSERT_NE(value->array(), nullptr);
    ASSERT_EQ(value->array()->size(), 200u);
    EXPECT_EQ(*value->array()->back().string(), "value");
    // Eight doublings, giving 256 strings, stay within the expansion budget.
    EXPECT_TRUE(parsePropertyList(doubledArrays(8)).has_value());

    // Lists that expand far beyond what they hold are refused, and quickly: at 50 levels the
    // expansion would take 2^50 objects.
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> refused{
        {"arrays doubled 50 levels deep", doubledArrays(50)},
        {"arrays doubled 24 levels deep", doubledArrays(24)},
        {"a 64 KiB text referenced 2,000 times",
         binaryList({arrayOf(std::vector<std::uint64_t>(2000, 1)),
                     marker(0x5, 64 * 1024) + std::string(64 * 1024, 'x')})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Every input stays under 70 KiB, so the refusal rests on what it would expand to and not
        // on its size. For example, 2,000 references to 65,536 bytes come to 131,072,000 bytes.
        EXPECT_LT(c.bytes.size(), 70u * 1024);
        EXPECT_FALSE(parsePropertyList(c.bytes).has_value());
    }
}

TEST(PropertyList, StringsHoldingNulAreRefused) {
    // The parser underneath aborts when handing out a string or key that holds U+0000.
    const std::string nul(1, '\0');
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    struct Case {
        std::string name;
        std::string bytes;
        bool read;
    };
    // The references &#0; and &#x000; decode to U+0000 and are refused, while &#48;, &#x41; and
    // &amp; decode to ordinary characters and are read. Binary UTF-16 text is big-endian two-byte
    // units: 00 41 then 00 00 holds a zero unit, whereas 01 00 then 00 41 holds zero bytes but no
    // zero unit. The binary key case is a one-entry dictionary whose key, object 1, is the NUL
    // string.
    const std::vector<Case> cases{
        {"xml key", "<key>" + nul + "</key>", false},
        {"xml string", head + "<dict><key>a</key><string>b" + nul + "c</string></dict></plist>",
         false},
        {"xml reference", head + "<dict><key>a&#0;</key><string>b</string></dict></plist>", false},
        {"xml hex reference", head + "<array><string>&#x000;</string></array></plist>", false},
        {"xml other references", head + "<array><string>&#48;&#x41;&amp;</string></array></plist>",
         true},
        {"binary string", binaryList({arrayOf({1}), marker(0x5, 3) + "a" + nul + "b"}), false},
        {"binary key",
         binaryList({marker(0xD, 1) + bigEndian(1, 2) + bigEndian(2, 2), marker(0x5, 1) + nul,
                     marker(0x5, 1) + "v"}),
         false},
        {"binary UTF-16 string",
         binaryList({arrayOf({1}), marker(0x6, 2) + std::string("\0A\0\0", 4)}), false},
        {"binary UTF-16 string with zero bytes",
         binaryList({arrayOf({1}), marker(0x6, 2) + std::string("\x01\x00\x00\x41", 4)}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsePropertyList(c.bytes).has_value(), c.read);
    }
}

TEST(PropertyList, MarkupInsideCommentsDoesNotHideNesting) {
    // Closing tags inside a comment, CDATA or processing instruction close nothing: the nesting
    // behind them is still counted.
    const auto deep = [](const std::string& hidden) {
        // Each input puts the hidden markup ahead of 100 levels of arrays, which the limit
        // refuses. Counting the hidden closings against the openings would cancel that depth and
        // let the list through.
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + hidden;
        for (int i = 0; i < 100; ++i) {
            xml += "<array>";
        }
        for (int i = 0; i < 100; ++i) {
            xml += "</array>";
        }
        return xml + "</plist>";
    };
    std::string closings;
    for (int i = 0; i < 100; ++i) {
        closings += "</array>";
    }
    // In the last case the closings are bare markup: unmatched closings ahead of the arrays must
    // not cancel the openings after them either.
    for (const std::string& hidden :
         {"<!--" + closings + "-->", "<array><string><![CDATA[" + closings + "]]></string></array>",
          "<?note " + closings + "?>", closings}) {
        SCOPED_TRACE(hidden.substr(0, 20));
        EXPECT_FALSE(parsePropertyList(deep(hidden)).has_value());
    }
    // Comments and CDATA in a shallow list are read past.
    const auto value = parsePropertyList(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><!-- <array> --><array><string><![CDATA["
        "<dict>]]></string></array></plist>");
    ASSERT_TRUE(value.has_value());
    ASSERT_NE(value->array(), nullptr);
    ASSERT_EQ(value->array()->size(), 1u);
    EXPECT_EQ(*value->array()->front().string(), "<dict>");
    // A comment left open to the end makes the whole list unreadable.
    EXPECT_FALSE(parsePropertyList("<plist><!-- <array> </plist>").has_value());
}

} // namespace
} // namespace ferrow::platform

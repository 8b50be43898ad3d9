/*
 * Checks how removal results add up and how cleanup records travel through the history file as
 * JSON. The CleanOutcome tests cover merging and the set of paths counted as gone. The CleanRecord
 * tests cover totals, put-back and item counts. The HistoryFormat tests compare encodeHistory
 * against exact text, decode that text back into equal records, and feed decodeHistory malformed
 * documents that it must refuse as a whole. Records use a fixed id and referenceDate so the
 * encoded text can be compared literally.
 */
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "host/trash/HistoryTitle.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <chrono>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace ferrow {
namespace {

using namespace std::chrono_literals;

// Dates are written as seconds from this point: referenceDate + 1500ms is written as 1.5, and
// referenceDate - 1h comes out negative.
const std::chrono::system_clock::time_point referenceDate =
    std::chrono::system_clock::from_time_t(978307200);

TEST(CleanOutcome, MergeAddsCountsAppendsFailuresAndKeepsTheFirstRecord) {
    // The fields in order are freed, removedCount, failures, recordID and removed; the first
    // outcome starts with no record.
    CleanOutcome first{10, 1, {{"~/a", "A"}}, std::nullopt, {"/x"}};
    // Counts add to 10 + 5 and 1 + 2, and failures and removed paths are appended in order. The
    // record id is taken here because the first outcome had none.
    first.merge({5, 2, {{"~/b", "B"}}, "RECORD-1", {"/y", "/z"}});
    // A later record id does not replace the one already held, so recordID stays RECORD-1.
    first.merge({0, 0, {}, "RECORD-2"});
    EXPECT_EQ(first.freed, 15);
    EXPECT_EQ(first.removedCount, 3);
    EXPECT_EQ(first.failures, (std::vector<CleanOutcome::Failure>{{"~/a", "A"}, {"~/b", "B"}}));
    EXPECT_EQ(first.recordID, "RECORD-1");
    EXPECT_EQ(first.removed, (std::vector<std::string>{"/x", "/y", "/z"}));
}

TEST(CleanOutcome, GoneAreTheRemovedItemsAndThoseThatWereMissing) {
    CleanOutcome outcome;
    outcome.addRemoved("/a/went/", 3);
    outcome.addFailure("/a/locked", FailureKind::permission, "Permission denied.");
    outcome.addFailure("/a/missing", FailureKind::missing, "No such file or directory");
    // This failure has kind missing but no path. The expected gone set shows it is left out, so
    // only failures that name a path count.
    outcome.failures.push_back({"Administrator", "Cancelled.", FailureKind::missing, {}});
    // gone() is the removed paths plus the missing ones. The permission failure is not gone, and
    // addFailure leaves the count and freed size untouched.
    EXPECT_EQ(outcome.gone(), (std::set<std::string>{"/a/went/", "/a/missing"}));
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, 3);
}

TEST(CleanRecord, TotalSizeAndPutBackFollowTheEntries) {
    CleanRecord record;
    record.entries = {{"/a", std::nullopt, 10}, {"/b", std::nullopt, 5}};
    EXPECT_EQ(record.totalSize(), 15);
    // Neither entry has a trashed location, so nothing can be put back.
    EXPECT_FALSE(record.canPutBack());
    // One entry with a trashed path is enough for canPutBack.
    record.entries.push_back({"/c", "/trash/c", 1});
    EXPECT_TRUE(record.canPutBack());
}

TEST(HistoryFormat, RecordsAreWrittenCompactlyInTheirKeyOrder) {
    CleanRecord record;
    record.id = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    record.date = referenceDate + 1500ms;
    record.title = "Cleanup \"quoted\"";
    record.entries = {{"/a/x.txt", "/t/files/x.txt", 10}, {"/a/y", std::nullopt, 5}};
    // Keys come out as id, date, title and entries with no whitespace. An entry without a trashed
    // path omits that key, and the quotes in the title are escaped.
    EXPECT_EQ(encodeHistory({record}),
              R"([{"id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1.5,)"
              R"("title":"Cleanup \"quoted\"","entries":[{"original":"/a/x.txt",)"
              R"("trashed":"/t/files/x.txt","size":10},{"original":"/a/y","size":5}]}])");
    EXPECT_EQ(encodeHistory({}), "[]");

    // Two copies of the same record must decode as two records, not be merged into one.
    const auto decoded = decodeHistory(encodeHistory({record, record}));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[0].id, record.id);
    EXPECT_EQ((*decoded)[0].date, record.date);
    EXPECT_EQ((*decoded)[0].title, record.title);
    EXPECT_EQ((*decoded)[0].entries, record.entries);
}

// A kind travels with its values and its English title; a record of an earlier build (no kind)
// or of a later one (a kind unknown here) reads with its title alone.
TEST(HistoryFormat, KindsAndValuesTravelBesideTheTitle) {
    CleanRecord record;
    record.id = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    record.date = referenceDate + 2s;
    const HistoryTitle title =
        HistoryTitle::of(CleanRecord::Kind::uninstalledPackage, {"Notes \"2\"", "notes"});
    // The title text is built from the kind and its values in order.
    EXPECT_EQ(title.text, "Uninstalled Notes \"2\" (package notes)");
    record.title = title.text;
    record.kind = title.kind;
    record.values = title.values;
    record.entries = {{"/a", std::nullopt, 1}};
    // The kind is written as hyphenated text, with its values after the title.
    EXPECT_EQ(encodeHistory({record}),
              R"j([{"id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":2,)j"
              R"j("title":"Uninstalled Notes \"2\" (package notes)","kind":"uninstalled-package",)j"
              R"j("values":["Notes \"2\"","notes"],"entries":[{"original":"/a","size":1}]}])j");
    const auto decoded = decodeHistory(encodeHistory({record}));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_EQ(decoded->front().title, record.title);
    EXPECT_EQ(decoded->front().kind, CleanRecord::Kind::uninstalledPackage);
    EXPECT_EQ(decoded->front().values, record.values);

    const std::string id = R"("id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1)";
    struct Case {
        const char* name;
        std::string json;
        bool decodes;
    };
    // Each case is a whole history document. An unknown kind string still decodes, but a kind or
    // values of the wrong JSON type make the whole document fail.
    const std::vector<Case> cases = {
        {"written before kinds were kept", "[{" + id + R"(,"title":"Emptied Trash","entries":[]}])",
         true},
        {"a kind of a later build",
         "[{" + id + R"(,"title":"Shredded","kind":"shredded","values":["x"],"entries":[]}])",
         true},
        {"a kind that is no text", "[{" + id + R"(,"title":"T","kind":1,"entries":[]}])", false},
        {"values that are no list",
         "[{" + id + R"(,"title":"T","kind":"emptied-trash","values":"x","entries":[]}])", false},
        {"a value that is no text",
         "[{" + id + R"(,"title":"T","kind":"removed-leftovers","values":[1],"entries":[]}])",
         false},
    };
    for (const Case& c : cases) {
        const auto read = decodeHistory(c.json);
        EXPECT_EQ(read.has_value(), c.decodes) << c.name;
        // Records that decode must carry no kind, since none here is known, yet must keep their
        // title.
        if (read && c.decodes) {
            ASSERT_EQ(read->size(), 1u) << c.name;
            EXPECT_FALSE(read->front().kind.has_value()) << c.name;
            EXPECT_FALSE(read->front().title.empty()) << c.name;
        }
    }
}

TEST(HistoryFormat, AnyFileNameSurvivesTheRoundTrip) {
    CleanRecord record;
    record.id = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    record.date = referenceDate - 1h;
    record.title = "t\xC3\xA9";
    // The name mixes raw bytes with quotes, a backslash, a line feed, a tab and a control byte,
    // and it must come back byte for byte.
    const std::string hostile =
        "/x/\xFF\xFE\xC3 \"q\" \\ \n\t\x01 \xF0\x9F\x98\x80 \xED\xA0\x80.txt";
    record.entries = {{hostile, hostile + ".trashed", 1}};
    const std::string encoded = encodeHistory({record});
    // Still a JSON document any reader takes.
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(encoded)).isNull());
    const auto decoded = decodeHistory(encoded);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_EQ((*decoded)[0].entries, record.entries);
    EXPECT_EQ((*decoded)[0].title, record.title);
    EXPECT_EQ((*decoded)[0].date, record.date);
}

// A record of a fixed id and date holding the entries.
CleanRecord recordOf(std::vector<CleanRecord::Entry> entries) {
    CleanRecord record;
    record.id = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
    record.date = referenceDate;
    record.title = "Cleanup";
    record.entries = std::move(entries);
    return record;
}

// The one record as the history file gives it back.
CleanRecord roundTrip(const CleanRecord& record) {
    // Encodes and decodes the one record. On any failure it flags the test and returns an empty
    // record, so the comparison that follows also fails.
    const auto decoded = decodeHistory(encodeHistory({record}));
    EXPECT_TRUE(decoded && decoded->size() == 1);
    return decoded && decoded->size() == 1 ? decoded->front() : CleanRecord{};
}

// Device and inode numbers use the whole 64-bit range; a folder has no length.
TEST(HistoryFormat, IdentitiesSurviveTheRoundTripExactly) {
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    // Values like these exceed what a double holds exactly, for example 2^53 + 1. Malformed cases
    // below show device and inode written as strings, which is how they survive. The third entry
    // has no identity at all.
    const CleanRecord record = recordOf({
        {"/a/file", "/t/files/file", 10,
         CleanRecord::Identity{largest, largest - 1, "2026-12-16T13:45:22", 10}},
        {"/a/folder", "/t/files/folder", 20,
         CleanRecord::Identity{2049, (std::uint64_t{1} << 53) + 1, "2026-12-16T13:45:23",
                               std::nullopt}},
        {"/a/old", "/t/files/old", 30},
    });
    EXPECT_EQ(roundTrip(record).entries, record.entries);
}

// A unit's links are parts of the one startup item they switch on: kept with it through the
// history file, never counted as items of their own.
TEST(HistoryFormat, PartsOfAnItemAreKeptAndNotCounted) {
    // The second entry is flagged as a part, with size 0.
    const CleanRecord record = recordOf({{"/u/sync.service", "/t/files/sync.service", 4096},
                                         {"/u/default.target.wants/sync.service",
                                          "/t/files/sync.2.service", 0, std::nullopt, true}});
    // Only the first entry counts as an item; the part does not.
    EXPECT_EQ(record.itemCount(), 1);
    const CleanRecord decoded = roundTrip(record);
    EXPECT_EQ(decoded.entries, record.entries);
    EXPECT_EQ(decoded.itemCount(), 1);
    // The part flag must be a JSON boolean, so the text "yes" refuses the document.
    EXPECT_FALSE(decodeHistory(R"([{"id":")" + record.id +
                               R"(","date":1,"title":"T","entries":[{"original":"/a","size":1,)"
                               R"("part":"yes"}]}])"));
}

TEST(HistoryFormat, ReadersAcceptAnyKeyOrderAndRefuseMalformedRecords) {
    // The id is written in lower case here. The decoded record is expected to give it back in
    // upper case.
    const std::string id = "\"id\":\"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d\"";
    const std::string entry = R"({"original":"/a","size":3})";
    struct Case {
        const char* name;
        std::string json;
        bool decodes;
    };
    // The first case adds a null trashed and an unknown key, both accepted. A single bad record,
    // or sizes whose sum leaves the signed 64-bit range in either direction, refuse the entire
    // document rather than being skipped.
    const std::vector<Case> cases = {
        {"keys in another order, lower-case id, null trashed, extra keys",
         R"([{"entries":[{"size":3,"trashed":null,"original":"/a","x":1}],"title":"T","date":2,)" +
             id + "}]",
         true},
        {"empty history", "[]", true},
        {"record without title", "[{" + id + R"(,"date":1,"entries":[]})", false},
        {"record without id", R"([{"date":1,"title":"T","entries":[]}])", false},
        {"id that is no UUID", R"([{"id":"nope","date":1,"title":"T","entries":[]}])", false},
        {"braced id",
         R"([{"id":"{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}","date":1,"title":"T",)"
         R"("entries":[]}])",
         false},
        {"date as text", "[{" + id + R"(,"date":"1","title":"T","entries":[]})", false},
        {"date out of any clock's range", "[{" + id + R"(,"date":1e300,"title":"T","entries":[]})",
         false},
        {"entry without size",
         "[{" + id + R"(,"date":1,"title":"T","entries":[{"original":"/a"}]}])", false},
        {"fractional size",
         "[{" + id + R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1.5}]}])", false},
        {"trashed as a number",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1,"trashed":2}]}])",
         false},
        {"identity with the inode as a number",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1,"identity":)"
             R"({"device":"1","inode":2,"deleted":"2026-01-01T00:00:00"}}]}])",
         false},
        {"identity with a signed inode",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1,"identity":)"
             R"({"device":"1","inode":"-2","deleted":"2026-01-01T00:00:00"}}]}])",
         false},
        {"identity without a deletion date",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1,"identity":)"
             R"({"device":"1","inode":"2"}}]}])",
         false},
        {"identity with fractional bytes",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":1,"identity":)"
             R"({"device":"1","inode":"2","deleted":"2026-01-01T00:00:00","bytes":0.5}}]}])",
         false},
        {"one good and one bad record",
         "[{" + id + R"(,"date":1,"title":"T","entries":[)" + entry + "]},{" + id + "}]", false},
        {"sizes adding up beyond 64 bits",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":9223372036854775807},)"
             R"({"original":"/b","size":1}]}])",
         false},
        {"sizes adding up below 64 bits",
         "[{" + id +
             R"(,"date":1,"title":"T","entries":[{"original":"/a","size":-9223372036854775807},)"
             R"({"original":"/b","size":-2}]}])",
         false},
        {"an object, not an array", "{" + id + "}", false},
        {"truncated", "[{" + id, false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeHistory(c.json);
        EXPECT_EQ(decoded.has_value(), c.decodes);
        // Only the first case yields a record. It carries date 2, so it must equal referenceDate +
        // 2s with the one entry of size 3.
        if (decoded && !decoded->empty()) {
            EXPECT_EQ((*decoded)[0].id, "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");
            EXPECT_EQ((*decoded)[0].date, referenceDate + 2s);
            EXPECT_EQ((*decoded)[0].entries,
                      (std::vector<CleanRecord::Entry>{{"/a", std::nullopt, 3}}));
        }
    }

    // Sizes that just fit still add up.
    const auto largest = decodeHistory(
        "[{" + id +
        R"(,"date":1,"title":"T","entries":[{"original":"/a","size":9223372036854775806},)"
        R"({"original":"/b","size":1}]}])");
    ASSERT_TRUE(largest);
    EXPECT_EQ((*largest)[0].totalSize(), std::numeric_limits<std::int64_t>::max());
}

} // namespace
} // namespace ferrow

// History titles: words made from a record's kind in the user's language, the stored words of a
// record without one, as history files of earlier builds hold them.
#include "models/HistoryTexts.h"

#include "app/support/MarkingTranslator.h"
#include "host/trash/CleanRecord.h"
#include "host/trash/HistoryTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

const std::string id = R"("id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1,"entries":[])";

ferrow::CleanRecord readOne(const std::string& json) {
    const auto records = ferrow::decodeHistory(json);
    EXPECT_TRUE(records && records->size() == 1) << json;
    return records && !records->empty() ? records->front() : ferrow::CleanRecord{};
}

// Records of a history file written before kinds were kept, or titled by their caller: their
// stored words, never put through translation.
TEST(HistoryTexts, RecordsWithoutAKindShowTheirStoredWords) {
    const testsupport::MarkingTranslator marking;
    const std::vector<std::pair<std::string, QString>> cases = {
        {"[{" + id + R"(,"title":"Emptied Trash"}])", QStringLiteral("Emptied Trash")},
        {"[{" + id + R"j(,"title":"Uninstalled Notes (package notes)"}])j",
         QStringLiteral("Uninstalled Notes (package notes)")},
        {"[{" + id + R"(,"title":"My Clutter \u00b7 Large Files"}])",
         QStringLiteral("My Clutter \u00B7 Large Files")},
        // A kind of a later build, and a kind short of its values.
        {"[{" + id + R"(,"title":"Shredded","kind":"shredded"}])", QStringLiteral("Shredded")},
        {"[{" + id + R"(,"title":"Uninstalled Notes","kind":"uninstalled-package",)" +
             R"("values":["Notes"]}])",
         QStringLiteral("Uninstalled Notes")},
    };
    for (const auto& [json, shown] : cases) {
        EXPECT_EQ(historyTexts::title(readOne(json)), shown) << json;
    }
}

// Records written now: the words come from the kind, whole through translation, with the values
// put in; in English they read as the stored title does.
TEST(HistoryTexts, KindsGiveTheirWordsInTheUsersLanguage) {
    using Kind = ferrow::CleanRecord::Kind;
    struct Case {
        Kind kind;
        std::vector<std::string> values;
        QString english;
    };
    const std::vector<Case> cases = {
        {Kind::emptiedTrash, {}, QStringLiteral("Emptied Trash")},
        {Kind::uninstalledPackage,
         {"Notes", "notes"},
         QStringLiteral("Uninstalled Notes (package notes)")},
        {Kind::uninstalledFlatpak, {"Notes"}, QStringLiteral("Uninstalled Notes (Flatpak)")},
        {Kind::removedLeftovers, {"Notes"}, QStringLiteral("Removed Notes leftovers")},
        {Kind::removedStartupItem,
         {"sync.service"},
         QStringLiteral("Removed startup item sync.service")},
        {Kind::uninstalledApp, {"Obsidian"}, QStringLiteral("Uninstalled Obsidian")},
    };
    for (const Case& c : cases) {
        const ferrow::HistoryTitle title = ferrow::HistoryTitle::of(c.kind, c.values);
        ferrow::CleanRecord record;
        record.id = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
        record.title = title.text;
        record.kind = title.kind;
        record.values = title.values;
        const ferrow::CleanRecord read = readOne(ferrow::encodeHistory({record}));
        EXPECT_EQ(historyTexts::title(read), c.english);
        EXPECT_EQ(QString::fromStdString(read.title), c.english);
        const testsupport::MarkingTranslator marking;
        EXPECT_EQ(historyTexts::title(read),
                  QStringLiteral("\u2039") + c.english + QStringLiteral("\u203A"));
    }
}

} // namespace
} // namespace brimvale

// The texts the models compose reach the screens through the installed translation, each
// sentence as one piece with its parts filled in, and the labels that name a case still find it.
#include "app/support/MarkingTranslator.h"
#include "models/DisplayText.h"
#include "models/Module.h"
#include "models/RemovalTexts.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::MarkingTranslator;

TEST(TranslatedTextTest, ComposedTextsAreTranslatedAsWholeSentences) {
    // The test only constructs the translator. Each expected text shows marks ‹ › around every
    // translated piece, nested where one translated piece is filled into another.
    const MarkingTranslator translator;
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime moment(QDate(2026, 3, 7), QTime(14, 30));
    struct Case {
        QString shown, expected;
    };
    for (const Case& c : {
             // The date and time are written for the German locale, with the month named in
             // German, and the sentence around them is marked as one translated piece.
             Case{momentText(moment, german), "‹7. März 2026 at 14:30›"},
             Case{title(Module::clutter), "‹My Clutter›"},
             Case{QString::fromStdString(ClutterModel::historyTitle(ClutterModel::Tab::icloud)),
                  "‹My Clutter · ‹iCloud Downloads››"},
             Case{PerformanceModel::label(PerformanceModel::Tab::launchItems), "‹Startup Items›"},
             Case{ApplicationsModel::label(ApplicationsModel::Filter::package), "‹System package›"},
         }) {
        EXPECT_EQ(c.shown.toStdString(), c.expected.toStdString());
    }
}

TEST(TranslatedTextTest, RemovalToastsAreTranslatedAsWholeSentences) {
    const MarkingTranslator translator;
    // The size is built by the same formatter the reports use, so the expected text does not
    // depend on how 4096 bytes is spelled.
    const QString size = removalTexts::bytes(4096);
    ferrow::CleanOutcome moved;
    moved.freed = 4096;
    moved.removedCount = 3;
    moved.recordID = "record";
    // The single failure gives the "‹1 skipped›" piece, and removedCount 3 gives "‹3 items›". The
    // " · " separators sit outside the marks, so they are joined and not translated.
    moved.failures = {{"~/kept", "Permission denied"}};
    ferrow::Trasher::PutBackOutcome partly;
    partly.restored = 1;
    // The occupied kind is worded as "a file now stands at" its path, inside the "Couldn't put
    // back" sentence.
    partly.failures = {{"~/x", "taken", ferrow::FailureKind::occupied}};
    struct Case {
        QString shown, expected;
    };
    for (const Case& c : {
             Case{removalTexts::report(moved, QStringLiteral("Cleaned")).message,
                  "‹Moved " + size + " to the Trash› · ‹3 items› · ‹1 skipped›"},
             Case{removalTexts::emptyTrashInformative(ferrow::TrashBin::Summary{4096, 1}),
                  "‹‹1 item› · " + size +
                      " will be deleted for good, on this computer and connected drives. This "
                      "can't be undone.›"},
             Case{removalTexts::putBack(partly).message,
                  "‹‹Put back ‹1 item››. ‹Couldn't put back ‹1 item›: ‹a file now stands at "
                  "~/x›››"},
         }) {
        EXPECT_EQ(c.shown.toStdString(), c.expected.toStdString());
    }
}

TEST(TranslatedTextTest, TranslatedLabelsStillNameTheirCases) {
    const MarkingTranslator translator;
    // Round trip: each translated label must map back to the case it came from through the
    // matching lookup.
    for (const auto tab : ApplicationsModel::tabs()) {
        EXPECT_EQ(ApplicationsModel::tabNamed(ApplicationsModel::label(tab)), tab);
    }
    for (const auto filter : ApplicationsModel::filters()) {
        EXPECT_EQ(ApplicationsModel::filterNamed(ApplicationsModel::label(filter)), filter);
    }
    for (const auto tab : PerformanceModel::allTabs) {
        EXPECT_EQ(PerformanceModel::tabFromLabel(PerformanceModel::label(tab)), tab);
    }
    // The untranslated text is no label once a translation is in place.
    EXPECT_EQ(ApplicationsModel::filterNamed(QStringLiteral("System package")), std::nullopt);
}

} // namespace
} // namespace brimvale

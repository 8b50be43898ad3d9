/*
 * Exercises AppModel, the state that owns the six module models, through an AppFixture that
 * supplies preferences and a temporary home with its own Trash. The tests cover the starting
 * state, which setters stay silent on an equal value, how report() turns a removal outcome into a
 * toast and when that toast offers Put Back, and putBack's progress, partial failures and
 * messages. A further test covers the standing that loadHistory gives each record. Asynchronous
 * calls return futures awaited with waitFor, and state that changes later is polled with
 * waitUntil.
 */
#include "models/AppModel.h"

#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"
#include "models/modules/SpaceLensModel.h"

#include "app/support/AppFixture.h"
#include "app/support/Waiting.h"

#include "core/Paths.h"
#include "host/trash/Trasher.h"
#include "platform/fs/PathChecks.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace brimvale {
namespace {

using namespace testsupport;

// Runs once without and once with the onboarded preference. Only the onboarding flag depends on
// it; every other starting value is the same in both runs.
TEST(AppModel, StartsOnSmartScanWithTheTrashUnmeasured) {
    for (const bool onboarded : {false, true}) {
        SCOPED_TRACE(onboarded ? "onboarded" : "first start");
        AppFixture fixture;
        if (onboarded) {
            fixture.prefs->set("onboarded", true);
        }
        // The preference is set before make, so the new model sees it from the start.
        const auto model = fixture.make();
        EXPECT_EQ(model->selection(), Module::smartScan);
        EXPECT_FALSE(model->trash().has_value());
        EXPECT_FALSE(model->toast().has_value());
        EXPECT_FALSE(model->isEmptyingTrash());
        EXPECT_FALSE(model->showHistory());
        EXPECT_EQ(model->showOnboarding(), !onboarded);
        // The disk figures are measured at start, while the Trash stays unmeasured.
        EXPECT_GT(model->disk().total, 0);
        EXPECT_TRUE(model->smartPhase().isIdle());
        EXPECT_TRUE(model->smartSteps().empty());
        EXPECT_FALSE(model->smartTask().hasTask());

        // The module models, owned by the state, idle and empty.
        EXPECT_EQ(model->cleanup().parent(), model.get());
        EXPECT_TRUE(model->cleanup().phase().isIdle());
        EXPECT_TRUE(model->photos().phase().isIdle());
        EXPECT_TRUE(model->clutter().largeFiles().phase().isIdle());
        EXPECT_TRUE(model->lens().phase().isIdle());
        EXPECT_TRUE(model->apps().phase().isIdle());
        EXPECT_FALSE(model->performance().loaded());
        // A QObject's children are listed in the order they were parented, so this fixes both the
        // count of six and the order in which the module models are made.
        const QObjectList children = model->children();
        ASSERT_EQ(children.size(), 6);
        EXPECT_EQ(children[0], &model->cleanup());
        EXPECT_EQ(children[1], &model->photos());
        EXPECT_EQ(children[2], &model->clutter());
        EXPECT_EQ(children[3], &model->lens());
        EXPECT_EQ(children[4], &model->apps());
        EXPECT_EQ(children[5], &model->performance());
    }
}

TEST(AppModel, EqualValuesNotifyNobodyWhereTheFieldIsQuiet) {
    AppFixture fixture;
    const auto model = fixture.make();
    QSignalSpy selection(model.get(), &AppModel::selectionChanged);
    QSignalSpy toast(model.get(), &AppModel::toastChanged);
    QSignalSpy disk(model.get(), &AppModel::diskChanged);
    QSignalSpy smartPhase(model.get(), &AppModel::smartPhaseChanged);

    // Setting the selection the model already has emits nothing. Only the switch to Cleanup
    // counts, so the count is 1.
    model->setSelection(Module::smartScan);
    model->setSelection(Module::cleanup);
    EXPECT_EQ(selection.count(), 1);

    // The same text twice is two toasts; the same toast again is no change.
    const Toast first = Toast::make("Freed 1 KB");
    model->setToast(first);
    model->setToast(first);
    // Toast::make with the same text makes a distinct toast, so it counts as a change. The count
    // is 3: the first toast, the new toast, and the first clearing, while the second clearing is
    // no change.
    model->setToast(Toast::make("Freed 1 KB"));
    model->setToast(std::nullopt);
    model->setToast(std::nullopt);
    EXPECT_EQ(toast.count(), 3);

    // refreshSystemState emits diskChanged on every call, even when the figures are unchanged.
    // Likewise, setting the idle smart phase while it is already idle still emits once.
    model->refreshSystemState();
    model->refreshSystemState();
    EXPECT_EQ(disk.count(), 2);
    model->setSmartPhase(Phase::idle());
    EXPECT_EQ(smartPhase.count(), 1);
}

TEST(Report, ARemovalThatWroteNoRecordOffersNoPutBack) {
    AppFixture fixture;
    const auto model = fixture.make();
    // trashNewFile creates a file of that size under the home, moves it to the Trash under the
    // given title, and returns the outcome with its history record ID.
    const ferrow::CleanOutcome earlier =
        fixture.trashNewFile("Videos/old.mov", 4096, "My Clutter \u00B7 Large & Old");
    ASSERT_TRUE(earlier.recordID.has_value());
    model->report(earlier, "Freed");
    ASSERT_TRUE(model->toast()->offersPutBack());
    // The toast carries the outcome's record ID as a QString, which is what makes it offer Put
    // Back.
    EXPECT_EQ(model->toast()->recordID, QString::fromStdString(*earlier.recordID));

    // A removal that writes no history record (photos deleted, cloud copies removed): the newest
    // record belongs to the earlier removal and must not be offered.
    ferrow::CleanOutcome unrecorded;
    // This outcome has freed bytes and a count but no recordID, so the toast must not reuse the
    // earlier record.
    unrecorded.freed = 48'000;
    unrecorded.removedCount = 12;
    model->report(unrecorded, "Deleted");
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_FALSE(model->toast()->recordID.has_value());
    EXPECT_FALSE(model->toast()->offersPutBack());
    EXPECT_FALSE(model->toast()->isError);
    // The message begins with the verb passed to report.
    EXPECT_TRUE(model->toast()->message.startsWith("Deleted "));
}

// The order vector records which signal fires first: disk before toast, so a toast never shows
// while the figures are stale.
TEST(Report, RefreshesTheFiguresBeforeTheToast) {
    AppFixture fixture;
    const auto model = fixture.make();
    const ferrow::CleanOutcome removal = fixture.trashNewFile("a.bin", 8192, "Space Lens");
    std::vector<std::string> order;
    QObject::connect(model.get(), &AppModel::diskChanged, [&] { order.push_back("disk"); });
    QObject::connect(model.get(), &AppModel::toastChanged, [&] { order.push_back("toast"); });
    model->report(removal, "Freed");
    EXPECT_EQ(order, (std::vector<std::string>{"disk", "toast"}));
    // The Trash measurement comes later than the signals, asynchronously, and then counts the one
    // trashed item.
    ASSERT_TRUE(waitUntil([&] { return model->trash().has_value(); }));
    EXPECT_EQ(model->trash()->count, 1);
}

TEST(PutBack, AToastRestoresExactlyItsOwnRemoval) {
    AppFixture fixture;
    const auto model = fixture.make();
    const std::string mine = fixture.home.path("Documents/draft.txt");
    const std::string unrelated = fixture.home.path("Downloads/setup.iso");

    // The first toast is copied by value, so it keeps its record ID after the second report
    // replaces it.
    model->report(fixture.trashNewFile("Documents/draft.txt", 2048, "Space Lens"), "Freed");
    const Toast toast = *model->toast();
    ASSERT_TRUE(toast.offersPutBack());
    model->report(
        fixture.trashNewFile("Downloads/setup.iso", 4096, "My Clutter \u00B7 Large & Old"),
        "Freed");
    ASSERT_NE(*model->toast(), toast);

    // Put Back with the first record's ID restores only draft.txt. setup.iso stays in the Trash,
    // and it is all that is left there.
    const auto restored = waitFor(model->putBack(*toast.recordID));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, 1);
    EXPECT_TRUE(ferrow::paths::exists(mine));
    EXPECT_FALSE(ferrow::paths::exists(unrelated));
    EXPECT_EQ(fixture.home.trashContents(), (std::vector<std::string>{"setup.iso"}));

    ASSERT_TRUE(model->toast().has_value());
    // The outcome replaces the toast, with a singular count and no offer of its own.
    EXPECT_EQ(model->toast()->message, "Put back 1 item");
    EXPECT_FALSE(model->toast()->offersPutBack());

    // The record is gone: the same Put Back again restores nothing and says so, as an error.
    EXPECT_EQ(waitFor(model->putBack(*toast.recordID)), 0);
    EXPECT_EQ(model->toast()->message,
              "Nothing was put back: the removal is no longer in the history.");
    EXPECT_TRUE(model->toast()->isError);
}

TEST(PutBack, AfterTheTrashWasEmptiedFailsAndSaysWhy) {
    AppFixture fixture;
    const auto model = fixture.make();
    const auto removal = fixture.trashNewFile("Documents/draft.txt", 2048, "Space Lens");
    // Emptying the Trash deletes the file for good, so the record still exists but its item can no
    // longer be put back.
    ASSERT_TRUE(waitFor(model->emptyTrash()));

    EXPECT_EQ(waitFor(model->putBack(QString::fromStdString(*removal.recordID))), 0);
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_EQ(model->toast()->message,
              "Couldn't put back 1 item: ~/Documents/draft.txt is no longer in the Trash");
    EXPECT_TRUE(model->toast()->isError);
    EXPECT_FALSE(model->toast()->offersPutBack());
    EXPECT_FALSE(ferrow::paths::exists(fixture.home.path("Documents/draft.txt")));
}

// A Put Back of many items says how far it got while it runs, in a toast that stays until the
// outcome replaces it; one of a few items goes straight to its outcome.
TEST(PutBack, OfManyItemsShowsHowFarItGot) {
    AppFixture fixture;
    const auto model = fixture.make();
    std::vector<ferrow::Trasher::Item> items;
    // 150 one-byte files go to the Trash as a single record through the engine directly, without
    // report, so no toast appears before the test starts watching.
    for (int i = 0; i < 150; ++i) {
        items.push_back({fixture.home.file("Many/" + std::to_string(i) + ".txt", 1), 1});
    }
    const auto many = TrashEngine::standard()->trash(items, "Cleanup");
    const auto few = fixture.trashNewFile("Few/a.txt", 1, "Cleanup");
    ASSERT_EQ(many.removedCount, 150);

    QStringList shown;
    // Only toasts with stays set are kept, which here are the progress toasts.
    QObject::connect(model.get(), &AppModel::toastChanged, [&] {
        if (model->toast() && model->toast()->stays) {
            shown.append(model->toast()->message);
        }
    });
    // A Put Back of one item shows no progress toast at all.
    EXPECT_EQ(waitFor(model->putBack(QString::fromStdString(*few.recordID))), 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(waitFor(model->putBack(QString::fromStdString(*many.recordID))), 150);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), "Putting back 1 of 150 items\u2026");
    // Counts only go up, and the last report comes before the end.
    int previous = 0;
    for (const QString& message : shown) {
        // section(' ', 2, 2) takes the third space-separated word. For example, "Putting back 37
        // of 150 items…" gives "37".
        const int done = message.section(QLatin1Char(' '), 2, 2).toInt();
        EXPECT_GT(done, previous) << message.toStdString();
        // Every count stays below 150, so the final count arrives only in the outcome toast.
        EXPECT_LT(done, 150) << message.toStdString();
        EXPECT_TRUE(message.endsWith("of 150 items\u2026")) << message.toStdString();
        previous = done;
    }
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_EQ(model->toast()->message, "Put back 150 items");
    // The outcome toast does not stay, unlike the progress toasts before it.
    EXPECT_FALSE(model->toast()->stays);
}

TEST(PutBack, AFileStandingAtTheOriginalPlaceStaysAndTheItemStaysInTheTrash) {
    AppFixture fixture;
    const auto model = fixture.make();
    const std::string kept = fixture.home.file("Documents/a.txt", 10);
    const std::string blocked = fixture.home.file("Documents/b.txt", 20);
    // Both files go to the Trash as one record, so one Put Back covers both.
    const auto removal = TrashEngine::standard()->trash({{kept, 10}, {blocked, 20}}, "Space Lens");
    ASSERT_EQ(removal.removedCount, 2);
    // Another file now stands where b.txt was.
    fixture.home.file("Documents/b.txt", 3);

    // Only a.txt comes back, and the call returns 1. The message joins the success and the failure
    // in one error toast.
    EXPECT_EQ(waitFor(model->putBack(QString::fromStdString(*removal.recordID))), 1);
    EXPECT_EQ(model->toast()->message,
              "Put back 1 item. Couldn't put back 1 item: a file now stands at ~/Documents/b.txt");
    EXPECT_TRUE(model->toast()->isError);
    EXPECT_TRUE(ferrow::paths::exists(kept));
    // The 3-byte newcomer at b.txt's place is left as it is, not overwritten.
    EXPECT_EQ(std::filesystem::file_size(blocked), 3U);
    EXPECT_EQ(fixture.home.trashContents(), (std::vector<std::string>{"b.txt"}));

    // What stayed can still be put back once its place is free.
    const auto history = waitFor(model->loadHistory());
    ASSERT_TRUE(history.has_value());
    ASSERT_EQ(history->size(), 1U);
    // The record's only history entry stands as in the Trash, because b.txt is still there.
    EXPECT_EQ(history->front().standing, RecordStanding::inTrash);
}

// Where the items of each record went: still in the Trash, deleted for good (the Trash emptied by
// another tool, or never trashed, or emptied before another item took the name), or back in place
// (put back by another tool).
TEST(History, SaysWhereTheItemsOfEachRecordAre) {
    AppFixture fixture;
    const auto model = fixture.make();
    const auto inTrash = fixture.trashNewFile("kept.bin", 10, "In the Trash");
    const auto emptied = fixture.trashNewFile("emptied.bin", 10, "Emptied");
    // Deleting the item from the Trash's files folder acts like another tool emptying the Trash.
    std::filesystem::remove(fixture.home.trashFiles() + "/emptied.bin");
    const auto restored = fixture.trashNewFile("restored.bin", 10, "Put back elsewhere");
    // Moving the item out of the Trash back to the home acts like another tool putting it back.
    std::filesystem::rename(fixture.home.trashFiles() + "/restored.bin",
                            fixture.home.path("restored.bin"));
    // record writes a history entry without trashing anything. The std::nullopt marks an item that
    // never went to the Trash.
    const auto deleted = ferrow::Trasher::shared().record(
        "Deleted for good", {{fixture.home.path("gone.bin"), std::nullopt, 10}});
    ASSERT_TRUE(deleted.has_value());
    // The Trash emptied, then another item takes the same name there.
    const auto replaced = fixture.trashNewFile("one/same.bin", 10, "Name taken again");
    // Both the file and its .trashinfo are removed, as emptying would do. The next trashing of a
    // file named same.bin then takes the same name in the Trash.
    std::filesystem::remove(fixture.home.trashFiles() + "/same.bin");
    std::filesystem::remove(fixture.home.trashFiles() + "/../info/same.bin.trashinfo");
    const auto taking = fixture.trashNewFile("two/same.bin", 12, "Took the name");
    ASSERT_EQ(replaced.removedCount, 1);
    ASSERT_EQ(taking.removedCount, 1);

    const auto history = waitFor(model->loadHistory());
    ASSERT_TRUE(history.has_value());
    std::vector<std::pair<std::string, RecordStanding>> standings;
    for (const HistoryItem& item : *history) {
        standings.emplace_back(item.record.title, item.standing);
    }
    // Records are listed newest first. "Name taken again" reads as deleted even though a same.bin
    // lies in the Trash, because that item belongs to the newer record.
    EXPECT_EQ(standings, (std::vector<std::pair<std::string, RecordStanding>>{
                             {"Took the name", RecordStanding::inTrash},
                             {"Name taken again", RecordStanding::deleted},
                             {"Deleted for good", RecordStanding::deleted},
                             {"Put back elsewhere", RecordStanding::putBack},
                             {"Emptied", RecordStanding::deleted},
                             {"In the Trash", RecordStanding::inTrash},
                         }));
}

// The toast offers Put Back only while an item of its record lies in the Trash: a record of
// items deleted for good never offers it, and the offer goes when the Trash is found emptied.
TEST(Report, OffersPutBackOnlyWhileItsItemsLieInTheTrash) {
    AppFixture fixture;
    const auto model = fixture.make();

    ferrow::CleanOutcome deletedForGood;
    deletedForGood.removedCount = 1;
    // This record's item never went to the Trash. The toast may offer Put Back at first, and the
    // offer is gone once the check completes.
    deletedForGood.recordID = ferrow::Trasher::shared().record(
        "Cleanup", {{fixture.home.path("Library/Logs/app.log"), std::nullopt, 4096}});
    model->report(deletedForGood, "Freed");
    ASSERT_TRUE(waitUntil([&] { return !model->toast()->offersPutBack(); }));

    const auto removal = fixture.trashNewFile("Videos/old.mov", 4096, "Space Lens");
    // The Trash is measured before the report, so the toast's item is already known to be there.
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    model->report(removal, "Freed");
    const Toast shown = *model->toast();
    ASSERT_TRUE(shown.offersPutBack());
    // drain runs the pending work. A second measurement finds the item still there, so the offer
    // stays.
    drain();
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    EXPECT_TRUE(model->toast()->offersPutBack()); // the item is still there

    // Another tool empties the Trash; the next measurement finds it so.
    std::filesystem::remove(fixture.home.trashFiles() + "/old.mov");
    QSignalSpy changed(model.get(), &AppModel::toastChanged);
    // After the item vanishes, the next measurement withdraws the offer. The toast otherwise stays
    // equal to the one shown, and toastChanged fires exactly once.
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    ASSERT_TRUE(waitUntil([&] { return !model->toast()->offersPutBack(); }));
    EXPECT_EQ(*model->toast(), shown); // the same toast, its time running on
    EXPECT_EQ(model->toast()->message, shown.message);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace brimvale

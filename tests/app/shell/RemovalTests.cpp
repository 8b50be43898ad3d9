// The removal toast, the history sheet and quitting while a removal runs, over the test home's
// real Trash and history.
#include "ShellTestSupport.h"

#include "MessageBoxes.h"
#include "app/support/HeldRemovals.h"
#include "app/support/Waiting.h"
#include "app/support/Watchdog.h"
#include "design/style/Motion.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/trash/Trasher.h"
#include "models/modules/CleanupModel.h"
#include "shell/QuitGuard.h"
#include "shell/sheets/HistorySheet.h"
#include "shell/sheets/SkippedSheet.h"
#include "shell/toast/ToastView.h"
#include "shell/tray/TrayHost.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MenuCommands.h"
#include "shell/window/RootView.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using namespace testsupport;

struct OpenWindow : ShellFixture {
    RootView* root = nullptr;
    OpenWindow() {
        delegate->start();
        root = delegate->mainWindow()->root();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    }
    ToastView* toast() const { return root->toast(); }
    // Opens the history sheet and waits until it lists `records` records; null when it does not.
    HistorySheet* openHistory(std::size_t records) const {
        model->setShowHistory(true);
        if (!waitUntil([this] { return root->historySheet() != nullptr; })) {
            return nullptr;
        }
        HistorySheet* sheet = root->historySheet();
        return waitUntil([&] { return sheet->items().size() == records; }) ? sheet : nullptr;
    }
};

TEST(Toast, PutBackRestoresOnlyItsOwnRecord) {
    OpenWindow shell;
    const auto first = shell.app.trashNewFile("Documents/first.bin", 100, "Cleanup");
    const auto second = shell.app.trashNewFile("Documents/second.bin", 200, "Cleanup");
    // The toast of the first removal, shown after the second was recorded.
    shell.model->report(first, "Freed");
    ASSERT_TRUE(shell.toast()->isVisible());
    ASSERT_NE(shell.toast()->putBackButton(), nullptr);
    QTest::mouseClick(shell.toast()->putBackButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return shell.model->toast() && shell.model->toast()->message == "Put back 1 item";
    }));
    EXPECT_TRUE(std::filesystem::exists(shell.app.home.path("Documents/first.bin")));
    EXPECT_FALSE(std::filesystem::exists(shell.app.home.path("Documents/second.bin")));
    // The answer offers no second Put Back.
    EXPECT_EQ(shell.toast()->putBackButton(), nullptr);
    EXPECT_TRUE(shell.toast()->isVisible());
    EXPECT_EQ(shell.toast()->messageView()->text(), "Put back 1 item");
}

// Emptied behind the toast's back: once the Trash measures differently the same toast stays, its
// Put Back gone.
TEST(Toast, PutBackGoesOnceTheItemsLeaveTheTrash) {
    OpenWindow shell;
    shell.model->report(shell.app.trashNewFile("Documents/a.bin", 100, "Cleanup"), "Freed");
    ASSERT_NE(shell.toast()->putBackButton(), nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return shell.model->trash() && shell.model->trash()->count == 1; }));
    drain();
    ASSERT_NE(shell.toast()->putBackButton(), nullptr);
    const QString message = shell.toast()->messageView()->text();

    std::filesystem::remove(shell.app.home.trashFiles() + "/a.bin");
    shell.model->refreshTrash();
    ASSERT_TRUE(waitUntil([&] { return shell.toast()->putBackButton() == nullptr; }));
    EXPECT_TRUE(shell.toast()->isVisible());
    EXPECT_EQ(shell.toast()->messageView()->text(), message);
}

// A file standing where the item was: nothing is replaced, and the toast says so as an error.
TEST(Toast, APutBackThatCannotRestoreSaysWhy) {
    OpenWindow shell;
    shell.model->report(shell.app.trashNewFile("Documents/x", 100, "Cleanup"), "Freed");
    shell.app.home.file("Documents/x", 7);
    ASSERT_NE(shell.toast()->putBackButton(), nullptr);
    QTest::mouseClick(shell.toast()->putBackButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shell.model->toast()->isError; }));
    EXPECT_EQ(shell.toast()->messageView()->text(),
              "Couldn't put back 1 item: a file now stands at ~/Documents/x");
    EXPECT_EQ(shell.toast()->putBackButton(), nullptr);
    EXPECT_EQ(std::filesystem::file_size(shell.app.home.path("Documents/x")), 7U);
    EXPECT_EQ(shell.app.home.trashContents(), (std::vector<std::string>{"x"}));
}

TEST(Toast, OffersPutBackOnlyForARecordThatIsNoError) {
    OpenWindow shell;
    struct Case {
        std::optional<QString> record;
        bool error;
        bool putBack;
    };
    for (const Case& c :
         {Case{QStringLiteral("ABC"), false, true}, Case{QStringLiteral("ABC"), true, false},
          Case{std::nullopt, false, false}}) {
        shell.model->setToast(Toast::make("Removed", c.record, c.error));
        EXPECT_EQ(shell.toast()->putBackButton() != nullptr, c.putBack);
        EXPECT_EQ(shell.toast()->messageView()->text(), "Removed");
    }
    QTest::mouseClick(shell.toast()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_FALSE(shell.toast()->isVisible());
}

// The toast's "N skipped" is a button, reached from the keyboard, that lists each item that stayed
// with its reason.
TEST(Toast, TheSkippedCountOpensTheItemsThatStayedWithTheirReasons) {
    OpenWindow shell;
    ferrow::CleanOutcome outcome = shell.app.trashNewFile("Documents/went.bin", 100, "Cleanup");
    outcome.addFailure("/home/x/Music/locked/a.mp3", "~/Music/locked/a.mp3",
                       ferrow::FailureKind::permission,
                       "Permission denied: your user may not change ~/Music/locked, the folder "
                       "that holds it.");
    outcome.addFailure("/home/x/gone.txt", "~/gone.txt", ferrow::FailureKind::missing,
                       "No such file or directory");
    shell.model->report(outcome, "Freed");
    ToastView* view = shell.toast();
    SecondaryButton* skipped = view->skippedButton();
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->text(), "2 skipped");
    EXPECT_TRUE(skipped->accessibleName().contains("2 skipped"));
    EXPECT_FALSE(view->messageView()->text().contains("skipped"))
        << view->messageView()->text().toStdString();
    EXPECT_TRUE(view->messageView()->text().endsWith(QStringLiteral("\u00B7")))
        << view->messageView()->text().toStdString();

    skipped->setFocus(Qt::TabFocusReason);
    QTest::keyClick(skipped, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return view->skippedSheet() != nullptr; }));
    SkippedSheet* sheet = view->skippedSheet();
    EXPECT_TRUE(sheet->isVisible());
    const QTreeWidget* list = sheet->list();
    EXPECT_FALSE(list->accessibleName().isEmpty());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "~/Music/locked/a.mp3");
    EXPECT_EQ(list->topLevelItem(0)->text(1),
              "Permission denied: your user may not change ~/Music/locked, the folder that holds "
              "it.");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "~/gone.txt");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "No such file or directory");
    QPointer<SkippedSheet> open(sheet);
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return open.isNull(); }));

    // A toast that skipped nothing has no such button.
    shell.model->report(shell.app.trashNewFile("Documents/other.bin", 100, "Cleanup"), "Freed");
    EXPECT_EQ(shell.toast()->skippedButton(), nullptr);
}

TEST(Toast, EachToastGetsItsFullEightSeconds) {
    OpenWindow shell;
    auto& clock = shell.app.scheduler;
    shell.model->setToast(Toast::make("First"));
    clock.advance(5000);
    shell.model->setToast(Toast::make("Second"));
    clock.advance(ToastView::dismissAfterMs - 1);
    ASSERT_TRUE(shell.model->toast().has_value());
    EXPECT_EQ(shell.model->toast()->message, "Second");
    clock.advance(1);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_FALSE(shell.toast()->isVisible());
}

TEST(Toast, OnlyTheTimedDismissalSlidesOut) {
    OpenWindow shell;
    Motion::setEnabled(true);
    struct MotionOff {
        ~MotionOff() { Motion::setEnabled(false); }
    } motionOff;
    auto& clock = shell.app.scheduler;
    ToastView* view = shell.toast();

    // Closed by hand: gone at once.
    shell.model->setToast(Toast::make("Closed"));
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isLeaving());

    // Timed out: the state is empty at once while the capsule slides down and fades.
    shell.model->setToast(Toast::make("First"));
    const QPoint placed = view->pos();
    clock.advance(ToastView::dismissAfterMs);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isLeaving());
    ASSERT_TRUE(waitUntil([&] { return view->pos().y() > placed.y(); }));

    // A new toast while it leaves shows at once in its place.
    shell.model->setToast(Toast::make("Second"));
    EXPECT_FALSE(view->isLeaving());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_EQ(view->messageView()->text(), "Second");
    EXPECT_EQ(view->pos().y(), placed.y());

    clock.advance(ToastView::dismissAfterMs);
    ASSERT_TRUE(waitUntil([&] { return !view->isVisible(); }));
    EXPECT_FALSE(view->isLeaving());
}

TEST(Toast, TimeStartsWhenAWindowShowsIt) {
    ShellFixture shell;
    shell.model->setToast(Toast::make("Emptied the Trash"));
    shell.app.scheduler.advance(20000);
    EXPECT_TRUE(shell.model->toast().has_value()); // no window yet
    shell.delegate->start();
    shell.app.scheduler.advance(ToastView::dismissAfterMs - 1);
    EXPECT_TRUE(shell.model->toast().has_value());
    shell.app.scheduler.advance(1);
    EXPECT_FALSE(shell.model->toast().has_value());
}

TEST(HistorySheet, ListsNewestFirstAndPutsBackWhileTheTrashHoldsTheItems) {
    OpenWindow shell;
    shell.app.trashNewFile("old.bin", 100, "Cleanup");
    shell.app.trashNewFile("new.bin", 300, "Space Lens");
    HistorySheet* sheet = shell.openHistory(2);
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->showsEmptyResult());
    EXPECT_EQ(sheet->items()[0].record.title, "Space Lens");
    EXPECT_EQ(sheet->items()[1].record.title, "Cleanup");
    ASSERT_NE(sheet->putBackButtons()[0], nullptr);
    QTest::mouseClick(sheet->putBackButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->items().size() == 1; }));
    EXPECT_EQ(sheet->items()[0].record.title, "Cleanup");
    EXPECT_EQ(shell.model->toast()->message, "Put back 1 item");
    EXPECT_FALSE(shell.model->toast()->offersPutBack());
    EXPECT_TRUE(std::filesystem::exists(shell.app.home.path("new.bin")));

    // The Trash emptied behind the open sheet: Put Back restores nothing, says why, and the row
    // then says the items were deleted.
    std::filesystem::remove_all(shell.app.home.trashFiles());
    std::filesystem::create_directories(shell.app.home.trashFiles());
    QTest::mouseClick(sheet->putBackButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->putBackButtons()[0] == nullptr; }));
    EXPECT_EQ(shell.model->toast()->message,
              "Couldn't put back 1 item: ~/old.bin is no longer in the Trash");
    EXPECT_TRUE(shell.model->toast()->isError);
    EXPECT_EQ(sheet->items().size(), 1U);
    EXPECT_EQ(sheet->items()[0].standing, RecordStanding::deleted);
    EXPECT_FALSE(std::filesystem::exists(shell.app.home.path("old.bin")));
}

// Put Back only where the Trash still holds an item of the record; the other rows say where the
// items went.
TEST(HistorySheet, OffersPutBackOnlyWhereTheTrashHoldsTheItems) {
    OpenWindow shell;
    shell.app.trashNewFile("restored.bin", 10, "Put back elsewhere");
    std::filesystem::rename(shell.app.home.trashFiles() + "/restored.bin",
                            shell.app.home.path("restored.bin"));
    shell.app.trashNewFile("emptied.bin", 10, "Emptied");
    std::filesystem::remove(shell.app.home.trashFiles() + "/emptied.bin");
    shell.app.trashNewFile("kept.bin", 10, "In the Trash");
    HistorySheet* sheet = shell.openHistory(3);
    ASSERT_NE(sheet, nullptr);
    const auto& buttons = sheet->putBackButtons();
    ASSERT_EQ(buttons.size(), 3U);
    EXPECT_NE(buttons[0], nullptr);
    EXPECT_EQ(buttons[1], nullptr);
    EXPECT_EQ(buttons[2], nullptr);
    std::vector<QString> said;
    for (const TextView* text : sheet->findChildren<TextView*>()) {
        if (text->text() == "Deleted" || text->text() == "Already put back") {
            said.push_back(text->text());
        }
    }
    EXPECT_EQ(said, (std::vector<QString>{"Deleted", "Already put back"}));
}

// A reading of the history changes the rows of the records that changed: the other rows keep
// their Put Back and the keyboard focus, a record put back leaves the list, one whose items left
// the Trash says so, and a new record comes first, before the others in the order of Tab too.
TEST(HistorySheet, AReadingChangesOnlyTheRowsOfTheRecordsThatChanged) {
    OpenWindow shell;
    shell.app.trashNewFile("kept.bin", 100, "Kept");
    shell.app.trashNewFile("emptied.bin", 200, "Emptied");
    shell.app.trashNewFile("restored.bin", 300, "Restored");
    HistorySheet* sheet = shell.openHistory(3);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const auto titles = [&] {
        std::vector<std::string> shown;
        for (const auto& item : sheet->items()) {
            shown.push_back(item.record.title);
        }
        return shown;
    };
    ASSERT_EQ(titles(), (std::vector<std::string>{"Restored", "Emptied", "Kept"}));
    const QPointer<SecondaryButton> kept = sheet->putBackButtons()[2];
    ASSERT_FALSE(kept.isNull());
    kept->setFocus(Qt::TabFocusReason);
    const auto keptUntouched = [&] {
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(sheet->putBackButtons().back(), kept.data());
        EXPECT_TRUE(kept->hasFocus());
        EXPECT_TRUE(kept->isEnabled());
    };

    // Put Back of the newest record, pressed without taking the keyboard.
    const QPointer<SecondaryButton> restored = sheet->putBackButtons()[0];
    restored->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->items().size() == 2; }));
    EXPECT_TRUE(restored.isNull());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Emptied", "Kept"}));
    keptUntouched();

    // The Trash let one record's item go: read again, its row says so.
    std::filesystem::remove(shell.app.home.trashFiles() + "/emptied.bin");
    ASSERT_TRUE(waitFor(sheet->reload()));
    EXPECT_EQ(sheet->items()[0].standing, RecordStanding::deleted);
    EXPECT_EQ(sheet->putBackButtons()[0], nullptr);
    bool saysDeleted = false;
    for (const TextView* text : sheet->findChildren<TextView*>()) {
        saysDeleted = saysDeleted || text->text() == QStringLiteral("Deleted");
    }
    EXPECT_TRUE(saysDeleted);
    keptUntouched();

    // A removal recorded meanwhile comes first; Tab goes from its Put Back to the older one.
    shell.app.trashNewFile("newest.bin", 400, "Newest");
    ASSERT_TRUE(waitFor(sheet->reload()));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Newest", "Emptied", "Kept"}));
    keptUntouched();
    SecondaryButton* newest = sheet->putBackButtons()[0];
    ASSERT_NE(newest, nullptr);
    newest->setFocus(Qt::TabFocusReason);
    QTest::keyClick(newest, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), kept.data());
}

TEST(HistorySheet, ADamagedHistoryShowsAnEmptyList) {
    OpenWindow shell;
    shell.app.trashNewFile("kept.bin", 100, "Cleanup");
    {
        QFile history(QString::fromStdString(ferrow::Trasher::historyURL()));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly | QIODevice::Truncate));
        history.write("[{\"id\": 12");
    }
    shell.model->setShowHistory(true);
    ASSERT_TRUE(waitUntil([&] { return shell.root->historySheet() != nullptr; }));
    HistorySheet* sheet = shell.root->historySheet();
    ASSERT_TRUE(waitFor(sheet->reload()));
    EXPECT_TRUE(sheet->showsEmptyResult());
    EXPECT_TRUE(sheet->items().empty());
}

// A quit asked for while a removal runs, by any of its ways: the window stays and says the
// removal is finishing, and the application ends only once the removal was recorded.
TEST(Quit, WaitsForTheRunningRemovalToBeRecorded) {
    struct Case {
        const char* name;
        bool tray;
        std::function<void(AppShell&)> quit;
    };
    const std::vector<Case> cases{
        {"the Quit command", false,
         [](AppShell& delegate) { delegate.commands().quit()->trigger(); }},
        {"the tray's Quit", true,
         [](AppShell& delegate) {
             ASSERT_NE(delegate.tray(), nullptr);
             for (QAction* action : delegate.tray()->icon()->contextMenu()->actions()) {
                 if (action->text() == "Quit") {
                     action->trigger();
                 }
             }
         }},
        {"closing the window", false, [](AppShell& delegate) { delegate.mainWindow()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        app.prefs->set(QStringLiteral("onboarded"), true);
        app.prefs->set(QStringLiteral("keepRunning"), c.tray);
        app.prefs->set(QStringLiteral("showMenuBar"), c.tray);
        auto cleanups = std::make_shared<HeldCleanups>();
        EngineServices engines = EngineServices::standard();
        engines.junk = cleanups;
        const auto model = app.make(engines);
        AppShell delegate(*model, AppShell::Options{[&c] { return c.tray; }, c.tray});
        delegate.start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.mainWindow()));
        QSignalSpy ended(&delegate, &AppShell::terminateRequested);
        // What the history held when the application was told to end.
        std::optional<std::vector<std::string>> recorded;
        QObject::connect(&delegate, &AppShell::terminateRequested, [&] {
            recorded.emplace();
            for (const auto& record : TrashEngine::standard()->history()) {
                recorded->push_back(record.title);
            }
        });

        const std::size_t recordsBefore = TrashEngine::standard()->history().size();
        const std::size_t trashedBefore = app.home.trashContents().size();
        const QFuture<void> cleaning(
            model->cleanup().clean({cacheItem(app.home, "app.cache", 4096)}, "Cleanup"));
        ASSERT_TRUE(cleanups->entered.wait());
        c.quit(delegate);
        drain();
        EXPECT_EQ(ended.count(), 0);
        ASSERT_NE(delegate.mainWindow(), nullptr);
        EXPECT_TRUE(delegate.mainWindow()->isVisible());
        ToastView* toast = delegate.mainWindow()->root()->toast();
        EXPECT_TRUE(toast->isVisible());
        EXPECT_EQ(toast->messageView()->text(),
                  "Finishing the removal\u2026 Brimvale quits once it is recorded.");
        // The notice stays as long as the removal runs; asking again changes nothing.
        app.scheduler.advance(ToastView::dismissAfterMs * 2);
        EXPECT_TRUE(toast->isVisible());
        c.quit(delegate);
        drain();
        EXPECT_EQ(ended.count(), 0);

        cleanups->release.open();
        ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }));
        EXPECT_EQ(ended.count(), 1);
        EXPECT_TRUE(cleaning.isFinished());
        ASSERT_TRUE(recorded.has_value());
        ASSERT_EQ(recorded->size(), recordsBefore + 1);
        EXPECT_EQ(recorded->front(), "Cleanup");
        EXPECT_EQ(app.home.trashContents().size(), trashedBefore + 1);
    }
}

// Two removals at once, a module's and the emptying of the Trash: the quit waits for the last one
// to be recorded, whichever ends first.
TEST(Quit, WaitsUntilEveryRemovalUnderWayWasRecorded) {
    AppFixture app;
    auto cleanups = std::make_shared<HeldCleanups>();
    auto trash = std::make_shared<HeldTrashRemovals>();
    EngineServices engines = EngineServices::standard();
    engines.junk = cleanups;
    engines.trash = trash;
    const auto model = app.make(engines);
    QuitGuard guard(*model);
    QSignalSpy ready(&guard, &QuitGuard::quitReady);
    // The history's titles when the quit went ahead.
    std::optional<std::vector<std::string>> recorded;
    QObject::connect(&guard, &QuitGuard::quitReady, [&] {
        recorded.emplace();
        for (const auto& record : TrashEngine::standard()->history()) {
            recorded->push_back(record.title);
        }
    });
    EXPECT_EQ(app.trashNewFile("old.bin", 4096, "Earlier").removedCount, 1);

    model->cleanup().clean({cacheItem(app.home, "app.cache", 4096)}, "Cleanup");
    model->emptyTrash();
    ASSERT_TRUE(cleanups->entered.wait());
    ASSERT_TRUE(trash->entered.wait());
    guard.request();
    drain();
    EXPECT_TRUE(guard.isWaiting());

    trash->release.open();
    ASSERT_TRUE(waitUntil([&] { return !model->isEmptyingTrash(); }));
    drain();
    EXPECT_EQ(ready.count(), 0);
    EXPECT_TRUE(guard.isWaiting());
    EXPECT_TRUE(model->removals().isPending(Module::cleanup));

    cleanups->release.open();
    ASSERT_TRUE(waitUntil([&] { return ready.count() > 0; }));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_FALSE(guard.isWaiting());
    ASSERT_TRUE(recorded.has_value());
    ASSERT_FALSE(recorded->empty());
    EXPECT_EQ(recorded->front(), "Cleanup");
}

// Without a running removal every way quits at once.
TEST(Quit, EndsAtOnceWhenNoRemovalRuns) {
    ShellFixture shell;
    shell.delegate->start();
    QSignalSpy ended(shell.delegate.get(), &AppShell::terminateRequested);
    shell.delegate->commands().quit()->trigger();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(shell.model->toast().has_value());
}

// The event loop ending (the session's end, any other quit) waits, delivering events, until the
// running removal was recorded: the process ends right after.
TEST(Quit, TheEventLoopsEndWaitsForTheRemovalToBeRecorded) {
    AppFixture app;
    auto cleanups = std::make_shared<HeldCleanups>();
    EngineServices engines = EngineServices::standard();
    engines.junk = cleanups;
    const auto model = app.make(engines);
    // The removal is let go only once the event loop's end has begun: from a call queued as it
    // begins (connected before the shell's own wait), which only a wait delivering events runs.
    const QMetaObject::Connection releaseOnEnd =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&cleanups] {
            QMetaObject::invokeMethod(
                qApp, [&cleanups] { cleanups->release.open(); }, Qt::QueuedConnection);
        });
    AppShell delegate(*model, AppShell::Options{[] { return false; }, false});
    const QFuture<void> cleaning(
        model->cleanup().clean({cacheItem(app.home, "app.cache", 4096)}, "Cleanup"));
    ASSERT_TRUE(cleanups->entered.wait());

    const Watchdog guard(20s, "the event loop's end");
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    QObject::disconnect(releaseOnEnd);
    const bool finished = cleaning.isFinished();
    // Lets a removal that was not waited for end, so that the test can.
    cleanups->release.open();
    const auto history = TrashEngine::standard()->history();
    EXPECT_TRUE(finished);
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history.front().title, "Cleanup");
    EXPECT_FALSE(model->isRemoving());
}

TEST(HistoryDate, AbbreviatedDateAndShortTime) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = historyDateText(QDateTime(QDate(2024, 1, 5), QTime(15, 41)));
    EXPECT_TRUE(text.startsWith("Jan 5, 2024 at 3:41")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("PM")) << text.toStdString();
}

// Empty Trash asks the question every destructive step asks: Return leaves the Trash as it is,
// the destructive button is painted in the discard colour and the Trash's icon, no warning sign,
// stands beside the question; only that button empties.
TEST(EmptyTrashQuestion, ReturnKeepsTheTrashAndOnlyTheRedButtonEmptiesIt) {
    ShellFixture shell;
    shell.delegate->start();
    const std::string kept = shell.app.home.trashFiles() + "/kept.txt";
    std::filesystem::create_directories(shell.app.home.trashFiles());
    ferrow::testsupport::writeFile(kept, "still here");

    const auto answer = [&](const std::function<void(QMessageBox&)>& press) {
        QTimer::singleShot(0, [&press] {
            ASSERT_TRUE(waitUntil([] { return testsupport::shownMessageBox() != nullptr; }));
            press(*testsupport::shownMessageBox());
        });
        return shell.model->confirmEmptyTrash();
    };

    QFuture<void> declined = answer([](QMessageBox& box) {
        // The Trash's own icon, and a message that reads in two or three lines, not a narrow
        // column of five.
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_FALSE(box.iconPixmap().isNull());
        const auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        EXPECT_NE(message, nullptr);
        if (message != nullptr) {
            const QMargins margins = message->contentsMargins();
            const int lines =
                (message->heightForWidth(message->width()) - margins.top() - margins.bottom()) /
                QFontMetrics(message->font()).lineSpacing();
            EXPECT_GE(message->width(), 400);
            EXPECT_LE(lines, 3) << message->width() << " x " << message->height();
        }
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()),
                  box.button(QMessageBox::Cancel));
        QAbstractButton* empty = testsupport::destructiveButton(box);
        ASSERT_NE(empty, nullptr);
        const auto* red = qobject_cast<const PrimaryButton*>(empty);
        EXPECT_TRUE(red != nullptr && red->isDestructive());
        testsupport::pressReturn(box);
    });
    ASSERT_TRUE(waitUntil([&] { return declined.isFinished(); }));
    EXPECT_TRUE(std::filesystem::exists(kept));

    QFuture<void> emptied =
        answer([](QMessageBox& box) { testsupport::destructiveButton(box)->click(); });
    ASSERT_TRUE(waitUntil([&] { return emptied.isFinished(); }));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
} // namespace brimvale

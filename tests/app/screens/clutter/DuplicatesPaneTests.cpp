// The Duplicates tab over the real finder and Trash: sets with their kept copy, what Check All
// and Uncheck All take, a move to the Trash that never takes the kept copy unless the user
// checked it, the question before a move that would leave no copy of a file (from this tab or
// another), and the list from the keyboard.
#include "ClutterFixture.h"

#include "clutter/DuplicateList.h"
#include "clutter/DuplicateListModel.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/LargeFilesPane.h"
#include "core/ByteFormat.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllButtons.h"
#include "design/results/EmptyResult.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"

#include "FocusProbe.h"
#include "MessageBoxes.h"

#include <QAccessible>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;

struct DuplicatesFixture : ClutterFixture {
    DuplicatesResults* results = nullptr;

    void scanned() {
        clutter().setTab(Tab::duplicates);
        show();
        press(pane<DuplicatesPane>()->intro()->button());
        waitDone(Tab::duplicates);
        results = pane<DuplicatesPane>()->results();
        ASSERT_NE(results, nullptr);
    }
    DuplicateListModel& list() const { return *results->list()->listModel(); }
    bool checked(const std::string& path) const { return clutter().selected().contains(path); }
    // The question shown now. When none was asked the move went ahead: it is waited for, so
    // that the fixture ends with no move under way.
    QMessageBox* question() const {
        QMessageBox* box = shownMessageBox();
        if (box == nullptr) {
            EXPECT_TRUE(waitUntil([this] { return state->toast().has_value(); }));
        }
        return box;
    }
    // Ticks a file's box in the list by hand.
    void tick(const std::string& path) const {
        DuplicateList* view = results->list();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->checkBoxArea(list().rowOf(path)).center());
    }
};

TEST(DuplicatesPane, ShowsEachSetWithItsOriginalAndTheExtraCopiesChecked) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    const std::int64_t copySize = MiB + MiB / 4;
    EXPECT_EQ(fixture.results->summary()->text(), QStringLiteral("1 set · ") + bytes(2 * copySize) +
                                                      QStringLiteral(" in extra copies"));
    // A heading, then the files oldest first: the kept one leads.
    DuplicateListModel& list = fixture.list();
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_TRUE(list.row(0).isHeading());
    EXPECT_EQ(list.headingName(0), QStringLiteral("report.bin"));
    EXPECT_EQ(list.headingDetail(0),
              QStringLiteral("3 copies · ") + bytes(copySize) + QStringLiteral(" each"));
    EXPECT_EQ(list.rowOf(files.original), 1);
    EXPECT_TRUE(list.isKeeper(list.row(1)));
    EXPECT_FALSE(list.isKeeper(list.row(2)));
    EXPECT_FALSE(list.isKeeper(list.row(3)));
    EXPECT_FALSE(fixture.checked(files.original));
    EXPECT_TRUE(fixture.checked(files.copy));
    EXPECT_TRUE(fixture.checked(files.otherCopy));
    EXPECT_EQ(fixture.results->actionBar()->selectionText()->text(),
              QStringLiteral("2 selected · ") + bytes(2 * copySize));

    // Rows offer Show in Folder; the heading offers nothing.
    std::unique_ptr<QMenu> menu(fixture.results->list()->contextMenu(2));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show in Folder"));
    menu->actions().front()->trigger();
    EXPECT_EQ(fixture.revealed, std::vector<std::string>{list.file(list.row(2)).url});
    EXPECT_TRUE(std::unique_ptr<QMenu>(fixture.results->list()->contextMenu(0))->isEmpty());
}

TEST(DuplicatesPane, TheListTakesTheKeyboardFileByFile) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    DuplicateList* view = fixture.results->list();
    ClutterActionBar* bar = fixture.results->actionBar();
    DuplicateListModel& list = fixture.list();
    const std::int64_t copySize = MiB + MiB / 4;
    QApplication::setActiveWindow(fixture.screen.get());
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    // The heading is passed over: the kept copy is the first place to stand.
    EXPECT_EQ(view->currentRow(), list.rowOf(files.original));
    const auto current = [&] { return list.file(list.row(view->currentRow())).url; };

    // Space checks the original: the bar counts it; Check All and the remove button follow.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(fixture.checked(files.original));
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("3 selected · ") + bytes(3 * copySize));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(fixture.checked(files.original));
    // Down, then Up past the last file and back over the heading to the first file.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(fixture.clutter().selected(), std::set<std::string>{files.otherCopy});
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("1 selected · ") + bytes(copySize));
    EXPECT_TRUE(bar->checkAll()->checkAllButton()->isEnabled());
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentRow(), list.rowCount() - 1);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(current(), files.original);

    // Return shows the file in its folder; the Menu key opens its menu at the row.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(fixture.revealed, std::vector<std::string>{files.original});
    QTest::keyClick(view, Qt::Key_Menu);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show in Folder"));
    const QRect row = view->visualRect(list.index(view->currentRow()));
    EXPECT_TRUE(QRect(view->viewport()->mapToGlobal(row.topLeft()), row.size())
                    .adjusted(0, 0, 0, 2)
                    .contains(menu->pos()))
        << "the menu opens at the row";
    menu->close();

    // A screen reader finds the focus on the current file's box, named with its size, and hears
    // whether it is the original; the heading is no check box.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* kept = table->focusChild();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->text(QAccessible::Name),
              QStringLiteral("Select report.bin, ") + bytes(copySize));
    EXPECT_TRUE(kept->text(QAccessible::Description).endsWith(QStringLiteral(", original")));
    EXPECT_TRUE(kept->state().checkable);
    EXPECT_FALSE(kept->state().checked);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), kept->text(QAccessible::Name));
    EXPECT_TRUE(table->focusChild()->state().checked) << "the copy left checked above";
    EXPECT_FALSE(table->tableInterface()->cellAt(0, 0)->state().checkable) << "the heading";

    // The focused row shows the ring: across the list, both long sides.
    view->clearFocus();
    EXPECT_GE(testsupport::accentPixelsAddedByFocus(*fixture.screen, *view), 2 * 500);
}

TEST(DuplicatesPane, CheckAllNeverTakesTheOriginalAndTheMoveLeavesIt) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    ClutterActionBar* bar = fixture.results->actionBar();
    DuplicateList* view = fixture.results->list();

    // The user ticks the original by hand; Uncheck All clears it too, Check All does not bring
    // it back.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->checkBoxArea(fixture.list().rowOf(files.original)).center());
    EXPECT_TRUE(fixture.checked(files.original));
    fixture.press(bar->checkAll()->uncheckAllButton());
    EXPECT_TRUE(fixture.clutter().selected().empty());
    EXPECT_FALSE(bar->removeButton()->isEnabled());
    fixture.press(bar->checkAll()->checkAllButton());
    EXPECT_EQ(fixture.clutter().selected(), (std::set<std::string>{files.copy, files.otherCopy}));
    EXPECT_FALSE(bar->checkAll()->checkAllButton()->isEnabled());

    fixture.removeWith(bar);
    EXPECT_TRUE(ClutterFixture::exists(files.original));
    EXPECT_FALSE(ClutterFixture::exists(files.copy));
    EXPECT_FALSE(ClutterFixture::exists(files.otherCopy));
    EXPECT_EQ(fixture.app.home.trashContents().size(), 2U);
    // The set is down to one file and leaves the list.
    EXPECT_TRUE(fixture.results->showsEmpty());
    EXPECT_EQ(fixture.results->emptyView()->titleView()->text(), QStringLiteral("No duplicates"));
    EXPECT_EQ(fixture.results->summary()->text(),
              QStringLiteral("0 sets · ") + bytes(0) + QStringLiteral(" in extra copies"));
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("0 selected · ") + bytes(0));
}

TEST(DuplicatesPane, StopShowsTheEarlierStateAndTheScanGoesOnBehindOtherTabs) {
    DuplicatesFixture fixture;
    fixture.clutter().setTab(Tab::duplicates);
    fixture.show();
    auto* pane = fixture.pane<DuplicatesPane>();
    fixture.finders->holdDuplicates.emplace();
    fixture.press(pane->intro()->button());
    drain();
    EXPECT_EQ(pane->currentWidget()->findChild<ScanningView*>(), pane->scanningView());
    EXPECT_EQ(pane->scanningView()->titleView()->text(), QStringLiteral("Comparing files"));
    // Away and back: still scanning.
    fixture.pickTab(0);
    fixture.pickTab(1);
    pane = fixture.pane<DuplicatesPane>();
    EXPECT_EQ(pane->currentWidget()->findChild<ScanningView*>(), pane->scanningView());
    // Stop before any sets: the intro with its folder row again.
    fixture.press(pane->stopButton());
    EXPECT_TRUE(fixture.clutter().duplicates().phase().isIdle());
    EXPECT_EQ(pane->currentWidget(), pane->introPage());
    EXPECT_TRUE(pane->foldersText()->isVisibleTo(pane));
    fixture.finders->holdDuplicates->open();
    ASSERT_TRUE(waitUntil([&] { return fixture.finders->duplicateScansEnded == 1; }));

    // A rescan stopped after results shows the earlier sets.
    fixture.finders->holdDuplicates.reset();
    fixture.press(pane->intro()->button());
    fixture.waitDone(Tab::duplicates);
    fixture.finders->holdDuplicates.emplace();
    fixture.press(pane->results()->scanAgainButton());
    drain();
    ASSERT_TRUE(fixture.clutter().duplicates().phase().isScanning());
    fixture.press(pane->stopButton());
    EXPECT_TRUE(fixture.clutter().duplicates().phase().isDone());
    ASSERT_NE(pane->results(), nullptr);
    EXPECT_EQ(pane->currentWidget(), pane->results());
    EXPECT_EQ(pane->results()->list()->listModel()->rowCount(), 4);
    fixture.finders->holdDuplicates->open();
    ASSERT_TRUE(waitUntil([&] { return fixture.finders->duplicateScansEnded == 3; }));
}

TEST(DuplicatesPane, MovingTheOriginalWithEveryCopyAsksFirstAndCancelKeepsThemAll) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    ClutterActionBar* bar = fixture.results->actionBar();
    fixture.tick(files.original);
    ASSERT_EQ(fixture.clutter().selected(),
              (std::set<std::string>{files.original, files.copy, files.otherCopy}));

    fixture.pressPrimary(bar->removeButton());
    QMessageBox* box = fixture.question();
    ASSERT_NE(box, nullptr) << "the last copy went without a question";
    EXPECT_EQ(box->text(), QStringLiteral("This moves every copy of 1 file to the Trash"));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("report.bin")))
        << box->informativeText().toStdString();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    box->button(QMessageBox::Cancel)->click();
    drain();
    EXPECT_EQ(shownMessageBox(), nullptr);
    EXPECT_EQ(fixture.trash->moves, 0);
    for (const std::string& path : {files.original, files.copy, files.otherCopy}) {
        EXPECT_TRUE(ClutterFixture::exists(path)) << path;
    }
    EXPECT_TRUE(fixture.app.home.trashContents().empty());
    EXPECT_EQ(fixture.list().rowCount(), 4);
    EXPECT_TRUE(bar->removeButton()->isEnabled());

    // Asked again and confirmed, every copy goes.
    fixture.state->setToast(std::nullopt);
    fixture.pressPrimary(bar->removeButton());
    box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    QAbstractButton* move = destructiveButton(*box);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->text(), QStringLiteral("Move to Trash"));
    move->click();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    drain();
    EXPECT_FALSE(ClutterFixture::exists(files.original));
    EXPECT_EQ(fixture.app.home.trashContents().size(), 3U);
}

// Of three sets, two lose every copy: the question counts and names those two only, and a move
// that leaves one copy of every set asks nothing.
TEST(DuplicatesPane, TheQuestionNamesOnlyTheSetsLeftWithoutACopy) {
    DuplicatesFixture fixture;
    using std::chrono::days;
    const std::string song = fixture.file("Music/take.wav", MiB + 100, days(9), days(9));
    const std::string songCopy = fixture.file("Backup/take.wav", MiB + 100, days(4), days(4));
    const std::string scan = fixture.file("Documents/scan.tif", MiB + 200, days(8), days(8));
    const std::string scanCopy = fixture.file("Backup/scan.tif", MiB + 200, days(2), days(2));
    fixture.scanned();
    ASSERT_EQ(fixture.clutter().duplicates().sets().size(), 3U);
    ClutterActionBar* bar = fixture.results->actionBar();
    fixture.tick(fixture.files.original);
    fixture.tick(song);
    ASSERT_TRUE(fixture.checked(songCopy));
    ASSERT_TRUE(fixture.checked(scanCopy));
    ASSERT_FALSE(fixture.checked(scan));

    fixture.pressPrimary(bar->removeButton());
    QMessageBox* box = fixture.question();
    ASSERT_NE(box, nullptr) << "two sets lost their last copy without a question";
    EXPECT_EQ(box->text(), QStringLiteral("This moves every copy of 2 files to the Trash"));
    const QString named = box->informativeText();
    EXPECT_TRUE(named.contains(QStringLiteral("report.bin"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("take.wav"))) << named.toStdString();
    EXPECT_FALSE(named.contains(QStringLiteral("scan.tif"))) << named.toStdString();
    box->button(QMessageBox::Cancel)->click();
    drain();
    EXPECT_EQ(fixture.trash->moves, 0);

    // With the originals unticked again, one copy of each set stays: no question.
    fixture.tick(fixture.files.original);
    fixture.tick(song);
    fixture.removeWith(bar);
    EXPECT_EQ(shownMessageBox(), nullptr);
    EXPECT_TRUE(ClutterFixture::exists(fixture.files.original));
    EXPECT_TRUE(ClutterFixture::exists(song));
    EXPECT_TRUE(ClutterFixture::exists(scan));
    EXPECT_FALSE(ClutterFixture::exists(songCopy));
    EXPECT_FALSE(ClutterFixture::exists(scanCopy));
}

// The original ticked on Duplicates beside its copies, then Move to Trash on Large & Old, where
// every copy is listed too: the same question, and Cancel moves nothing of the set.
TEST(DuplicatesPane, TheLastCopyQuestionIsAskedWhicheverTabMovesTheFiles) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    fixture.tick(files.original);
    fixture.pickTab(0);
    auto* large = fixture.pane<LargeFilesPane>();
    ASSERT_NE(large, nullptr);
    fixture.press(large->intro()->button());
    fixture.waitDone(Tab::large);
    ASSERT_NE(large->results(), nullptr);
    ASSERT_EQ(fixture.clutter().selected(),
              (std::set<std::string>{files.original, files.copy, files.otherCopy}));

    fixture.pressPrimary(large->results()->actionBar()->removeButton());
    QMessageBox* box = fixture.question();
    ASSERT_NE(box, nullptr) << "Large & Old took every copy without a question";
    EXPECT_EQ(box->text(), QStringLiteral("This moves every copy of 1 file to the Trash"));
    box->button(QMessageBox::Cancel)->click();
    drain();
    EXPECT_EQ(fixture.trash->moves, 0);
    for (const std::string& path : {files.original, files.copy, files.otherCopy}) {
        EXPECT_TRUE(ClutterFixture::exists(path)) << path;
    }
    EXPECT_TRUE(fixture.app.home.trashContents().empty());

    // Confirmed, every copy goes.
    fixture.pressPrimary(large->results()->actionBar()->removeButton());
    box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    QAbstractButton* move = destructiveButton(*box);
    ASSERT_NE(move, nullptr);
    move->click();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    drain();
    for (const std::string& path : {files.original, files.copy, files.otherCopy}) {
        EXPECT_FALSE(ClutterFixture::exists(path)) << path;
    }
}

} // namespace
} // namespace brimvale

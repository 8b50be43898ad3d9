// The Duplicates tab over the real finder and Trash: sets with their kept copy, what Check All
// and Uncheck All take, and a move to the Trash that never takes the kept copy unless the user
// checked it.
#include "ClutterFixture.h"

#include "clutter/DuplicateList.h"
#include "clutter/DuplicateListModel.h"
#include "clutter/DuplicatesPane.h"
#include "core/ByteFormat.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllButtons.h"
#include "design/results/EmptyResult.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"

#include <QMenu>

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
};

TEST(DuplicatesPane, ShowsEachSetWithItsOriginalAndTheExtraCopiesChecked) {
    DuplicatesFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    const std::int64_t copySize = MiB + MiB / 4;
    EXPECT_EQ(fixture.results->summary()->text(), QStringLiteral("1 sets · ") +
                                                      bytes(2 * copySize) +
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
    EXPECT_TRUE(fixture.clutter().duplicatePhase().isIdle());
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
    ASSERT_TRUE(fixture.clutter().duplicatePhase().isScanning());
    fixture.press(pane->stopButton());
    EXPECT_TRUE(fixture.clutter().duplicatePhase().isDone());
    ASSERT_NE(pane->results(), nullptr);
    EXPECT_EQ(pane->currentWidget(), pane->results());
    EXPECT_EQ(pane->results()->list()->listModel()->rowCount(), 4);
    fixture.finders->holdDuplicates->open();
    ASSERT_TRUE(waitUntil([&] { return fixture.finders->duplicateScansEnded == 3; }));
}

} // namespace
} // namespace brimvale

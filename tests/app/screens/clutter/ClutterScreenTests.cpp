// The My Clutter screen over the real finders and Trash of a test home: the tabs, the intro texts
// that follow the settings, the folders the duplicate scan compares, the empty cloud-drive tab,
// and one set of checks shared by the tabs through a removal.
#include "ClutterFixture.h"

#include "clutter/ClutterRemovals.h"
#include "clutter/ClutterTable.h"
#include "clutter/ClutterTableModel.h"
#include "clutter/DuplicateList.h"
#include "clutter/DuplicateListModel.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/ICloudPane.h"
#include "clutter/LargeFilesPane.h"
#include "core/ByteFormat.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIntro.h"
#include "design/chrome/SegmentedControl.h"
#include "design/results/CheckAllButtons.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/Prefs.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;

TEST(ClutterScreen, OpensOnLargeAndOldWhoseIntroFollowsTheSettings) {
    ClutterFixture fixture;
    fixture.show();
    ClutterScreen& screen = *fixture.screen;
    EXPECT_EQ(screen.header()->titleView()->text(), QStringLiteral("My Clutter"));
    // No cloud drive keeps downloaded copies on this desktop: its tab is not offered, and the
    // subtitle does not promise it.
    ASSERT_EQ(screen.tabPicker()->count(), 2);
    EXPECT_EQ(screen.tabPicker()->label(0), QStringLiteral("Large & Old"));
    EXPECT_EQ(screen.tabPicker()->label(1), QStringLiteral("Duplicates"));
    EXPECT_EQ(screen.header()->subtitleView()->text(),
              QStringLiteral("Large and old files and exact duplicates in your home folder."));
    EXPECT_EQ(screen.tabPicker()->current(), 0);

    auto* large = fixture.pane<LargeFilesPane>();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->currentWidget(), large->introPage());
    EXPECT_EQ(large->intro()->messageView()->text(),
              QStringLiteral("Files over 1 MB, or not opened for 365 days, in your home folder."));
    fixture.app.prefs->set(QStringLiteral("largeFileMB"), 250);
    EXPECT_EQ(
        large->intro()->messageView()->text(),
        QStringLiteral("Files over 250 MB, or not opened for 365 days, in your home folder."));
}

TEST(ClutterScreen, TheTabLivesInTheModelAndEachPaneIsMadeAnew) {
    ClutterFixture fixture;
    fixture.show();
    fixture.pickTab(1);
    EXPECT_EQ(fixture.clutter().tab(), Tab::duplicates);
    ASSERT_NE(fixture.pane<DuplicatesPane>(), nullptr);
    // Choosing a tab starts nothing.
    EXPECT_TRUE(fixture.clutter().largeFiles().phase().isIdle());
    EXPECT_TRUE(fixture.clutter().duplicates().phase().isIdle());

    // The tab chosen in the model shows on a new screen too.
    fixture.show();
    EXPECT_EQ(fixture.screen->tabPicker()->current(), 1);
    EXPECT_NE(fixture.pane<DuplicatesPane>(), nullptr);
}

TEST(ClutterScreen, TheFolderRowShowsTheChosenFoldersAndCancelKeepsThem) {
    ClutterFixture fixture;
    fixture.show();
    fixture.pickTab(1);
    auto* pane = fixture.pane<DuplicatesPane>();
    EXPECT_EQ(pane->foldersText()->text(), QStringLiteral("Folders: ~"));

    fixture.chooserAnswer = std::vector<std::string>{fixture.app.home.path("Desktop"),
                                                     fixture.app.home.path("Downloads")};
    fixture.press(pane->chooseButton());
    EXPECT_EQ(fixture.chooserAsked, 1);
    EXPECT_EQ(pane->foldersText()->text(), QStringLiteral("Folders: ~/Desktop, ~/Downloads"));
    EXPECT_EQ(fixture.clutter().duplicates().phase().isIdle(), true); // choosing starts nothing

    fixture.chooserAnswer.reset();
    fixture.press(pane->chooseButton());
    EXPECT_EQ(fixture.chooserAsked, 2);
    EXPECT_EQ(pane->foldersText()->text(), QStringLiteral("Folders: ~/Desktop, ~/Downloads"));

    // The next scan compares those folders only: the oldest copy there is kept.
    fixture.press(pane->intro()->button());
    fixture.waitDone(Tab::duplicates);
    ASSERT_EQ(fixture.clutter().duplicates().sets().size(), 1U);
    EXPECT_EQ(fixture.clutter().duplicates().sets().front().keeper().url, fixture.files.copy);
    EXPECT_EQ(fixture.clutter().duplicates().sets().front().files.size(), 2U);
}

TEST(ClutterScreen, TheCloudDriveTabShowsItsEmptyResultWithoutStop) {
    ClutterFixture fixture;
    fixture.clutter().setTab(Tab::icloud);
    fixture.show();
    auto* pane = fixture.pane<ICloudPane>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->intro()->titleView()->text(), QStringLiteral("iCloud Downloads"));
    EXPECT_EQ(pane->stopButton(), nullptr);
    fixture.press(pane->intro()->button());
    fixture.waitDone(Tab::icloud);
    ICloudResults* results = pane->results();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->showsEmpty());
    EXPECT_EQ(results->summary()->text(),
              QStringLiteral("0 files · ") + bytes(0) + QStringLiteral(" stored on this computer"));
    ClutterActionBar* bar = results->actionBar();
    EXPECT_EQ(bar->removeButton()->text(), QStringLiteral("Remove 0 Downloads"));
    EXPECT_FALSE(bar->removeButton()->isEnabled());
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("0 selected · ") + bytes(0));
    EXPECT_FALSE(bar->checkAll()->checkAllButton()->isEnabled());
}

TEST(ClutterScreen, ARemovalFromOneTabLeavesTheOtherTabsChecksAsTheyWere) {
    ClutterFixture fixture;
    const auto& files = fixture.files;
    fixture.show();
    // Large & Old: the video and the song are checked by hand.
    fixture.press(fixture.pane<LargeFilesPane>()->intro()->button());
    fixture.waitDone(Tab::large);
    fixture.clutter().setChecked(files.video, true);
    fixture.clutter().setChecked(files.song, true);

    // The duplicate scan adds the two extra copies; each bar counts its own tab's files.
    fixture.pickTab(1);
    fixture.press(fixture.pane<DuplicatesPane>()->intro()->button());
    fixture.waitDone(Tab::duplicates);
    DuplicatesResults* duplicates = fixture.pane<DuplicatesPane>()->results();
    const std::int64_t copySize = MiB + MiB / 4;
    EXPECT_EQ(duplicates->actionBar()->selectionText()->text(),
              QStringLiteral("2 selected · ") + bytes(2 * copySize));
    // Unchecking one copy here unchecks it on Large & Old as well.
    DuplicateList* list = duplicates->list();
    const int otherCopyRow = list->listModel()->rowOf(files.otherCopy);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->checkBoxArea(otherCopyRow).center());
    EXPECT_EQ(fixture.clutter().selected(),
              (std::set<std::string>{files.video, files.song, files.copy}));

    fixture.pickTab(0);
    LargeFilesResults* large = fixture.pane<LargeFilesPane>()->results();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->actionBar()->selectionText()->text(),
              QStringLiteral("3 selected · ") + bytes(3 * MiB + 2 * MiB + copySize));

    // Moving Duplicates' checked copy away keeps the checks of Large & Old.
    fixture.pickTab(1);
    fixture.removeWith(fixture.pane<DuplicatesPane>()->results()->actionBar());
    EXPECT_FALSE(ClutterFixture::exists(files.copy));
    EXPECT_TRUE(ClutterFixture::exists(files.otherCopy));
    EXPECT_TRUE(ClutterFixture::exists(files.video));
    EXPECT_EQ(fixture.clutter().selected(), (std::set<std::string>{files.video, files.song}));
    EXPECT_TRUE(fixture.state->toast()->message.startsWith(QStringLiteral("Moved ")));
    EXPECT_TRUE(fixture.state->toast()->recordID.has_value());
    // The set keeps its two remaining files, neither checked.
    duplicates = fixture.pane<DuplicatesPane>()->results();
    EXPECT_EQ(duplicates->summary()->text(),
              QStringLiteral("1 set · ") + bytes(copySize) + QStringLiteral(" in extra copies"));
    EXPECT_EQ(duplicates->actionBar()->selectionText()->text(),
              QStringLiteral("0 selected · ") + bytes(0));

    fixture.pickTab(0);
    large = fixture.pane<LargeFilesPane>()->results();
    EXPECT_EQ(large->table()->model()->rowCount(), 5);
    EXPECT_EQ(large->actionBar()->selectionText()->text(),
              QStringLiteral("2 selected · ") + bytes(5 * MiB));
    EXPECT_TRUE(large->actionBar()->removeButton()->isEnabled());
}

} // namespace
} // namespace brimvale

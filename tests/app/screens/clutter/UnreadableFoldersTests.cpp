// Large & Old and Duplicates over the real finders: the folders a scan could not read are named
// above its results, never taken for empty ones, and a scan that read everything shows nothing
// more.
#include "ClutterFixture.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/LargeFilesPane.h"
#include "design/chrome/ModuleIntro.h"
#include "design/results/UnreadableBanner.h"
#include "design/surfaces/ScanButton.h"
#include "design/text/TextView.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;

// The tab's results after a scan.
TabResults* scannedTab(ClutterFixture& fixture, Tab tab) {
    fixture.clutter().setTab(tab);
    fixture.show();
    if (tab == Tab::large) {
        auto* pane = fixture.pane<LargeFilesPane>();
        ClutterFixture::press(pane->intro()->button());
        fixture.waitDone(tab);
        return pane->results();
    }
    auto* pane = fixture.pane<DuplicatesPane>();
    ClutterFixture::press(pane->intro()->button());
    fixture.waitDone(tab);
    return pane->results();
}

TEST(ClutterUnreadableFolders, BothTabsNameTheFoldersTheirScanCouldNotRead) {
    for (const Tab tab : {Tab::large, Tab::duplicates}) {
        ClutterFixture fixture;
        fixture.finders->extraUnreadable = {
            {fixture.app.home.path("Private"), "owned by root"},
            {fixture.app.home.path("Shared/locked"), "permissions 000"},
        };
        TabResults* results = scannedTab(fixture, tab);
        ASSERT_NE(results, nullptr) << ClutterModel::label(tab).toStdString();
        const UnreadableBanner* banner = results->unreadableBanner();
        EXPECT_TRUE(banner->isVisibleTo(results));
        EXPECT_EQ(banner->textView()->text(),
                  QStringLiteral("2 folders Brimvale can't read: ~/Private, ~/Shared/locked. What "
                                 "they hold is left out."));
        EXPECT_EQ(banner->toolTip(),
                  QStringLiteral("~/Private: owned by root\n~/Shared/locked: permissions 000"));
        EXPECT_TRUE(banner->accessibleName().contains(
            QStringLiteral("~/Private: owned by root; ~/Shared/locked: permissions 000")))
            << banner->accessibleName().toStdString();
        // What could be read is listed all the same.
        EXPECT_FALSE(results->showsEmpty());
    }
}

TEST(ClutterUnreadableFolders, AScanThatReadEveryFolderShowsNoBanner) {
    for (const Tab tab : {Tab::large, Tab::duplicates}) {
        ClutterFixture fixture;
        TabResults* results = scannedTab(fixture, tab);
        ASSERT_NE(results, nullptr) << ClutterModel::label(tab).toStdString();
        EXPECT_FALSE(results->unreadableBanner()->isVisibleTo(results));
        EXPECT_TRUE(fixture.clutter().part(tab).unreadable().empty());
    }
}

} // namespace
} // namespace brimvale

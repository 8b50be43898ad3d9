// Mapping a folder of the user's choice: the folder dialog the screen opens by itself, and the
// page a folder that cannot be read ends on.
#include "screens/spacelens/SpaceLensScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/results/EmptyResult.h"
#include "design/text/TextView.h"
#include "models/modules/SpaceLensModel.h"

#include "WidgetProbe.h"
#include "app/screens/common/ChooserProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/Waiting.h"

#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using namespace testsupport;

QAction* chooseFolderEntry(const SpaceLensScreen& screen) {
    for (QAction* action : screen.rootMenu()->actions()) {
        if (action->text() == QStringLiteral("Choose Folder…")) {
            return action;
        }
    }
    return nullptr;
}

TEST(SpaceLensChooseFolderTest, TheScreensOwnDialogOpensAtHomeWithAPathFieldAndWholeNames) {
    AppFixture fixture;
    const ChooserHome home;
    const std::unique_ptr<AppModel> app = fixture.make();
    SpaceLensScreen screen(*app);
    prepare(screen, QSize(1000, 760));
    QAction* entry = chooseFolderEntry(screen);
    ASSERT_NE(entry, nullptr);

    // The dialog runs its own loop: it is looked at, then cancelled, from inside that loop.
    std::optional<FileDialogLook> look;
    QTimer::singleShot(0, &screen, [&look] {
        if (QFileDialog* dialog = shownFileDialog()) {
            look = lookOf(*dialog);
            dialog->reject();
        }
    });
    entry->trigger();
    ASSERT_TRUE(look.has_value()) << "no folder dialog was shown";
    EXPECT_EQ(look->folder, home.folder());
    EXPECT_TRUE(look->ownDialog);
    EXPECT_TRUE(look->pathField);
    EXPECT_TRUE(look->wholeNames);
    // Cancelled: the map of home stays what the screen offers.
    EXPECT_EQ(screen.currentPage(), static_cast<QWidget*>(screen.intro()));
}

TEST(SpaceLensChooseFolderTest, AFolderThatCannotBeReadShowsAWarningNotTheCleanSeal) {
    AppFixture fixture;
    const std::unique_ptr<AppModel> app = fixture.make();
    const std::string gone = fixture.home.path("Gone");
    SpaceLensScreen screen(*app,
                           SpaceLensScreen::Hooks{[&gone](QWidget*) { return std::optional(gone); },
                                                  [](const std::string&) {}});
    prepare(screen, QSize(1000, 760));
    chooseFolderEntry(screen)->trigger();
    ASSERT_TRUE(waitUntil([&] { return app->lens().phase().isFailed(); }));
    QApplication::processEvents();
    EXPECT_EQ(screen.currentPage(), static_cast<QWidget*>(screen.failure()));
    EXPECT_EQ(screen.failure()->kind(), EmptyResult::Kind::failure);
    EXPECT_EQ(screen.failure()->titleView()->text(), QStringLiteral("Couldn't build the map"));
}

} // namespace
} // namespace brimvale

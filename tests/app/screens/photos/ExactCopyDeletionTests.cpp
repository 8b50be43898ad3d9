// Deleting from the Photos screen's exact-copy sets over the folder-backed library of generated
// images: marking every copy of a photo asks first, naming the photo, and Cancel deletes nothing.
#include "design/chrome/SegmentedControl.h"
#include "screens/photos/PhotoGroupRow.h"
#include "screens/photos/PhotoResults.h"
#include "screens/photos/PhotosScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "models/AppModel.h"
#include "models/modules/PhotosModel.h"

#include "MessageBoxes.h"
#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/PictureLibrary.h"
#include "app/support/Waiting.h"
#include "support/GeneratedImages.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using ferrow::testsupport::generatedScene;

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Two exact copies of a sunset (in 2023 and in Backup) and two of a harbour, on the Duplicates
// tab with the proposed marks: every copy but the best of each.
struct ExactCopies {
    AppFixture fixture;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<PhotosScreen> screen;

    ExactCopies() {
        writePhoto("2023/sunset.jpg", generatedScene(5, 640, 480), "2023:07:01 20:00:00");
        writePhoto("Backup/sunset.jpg", generatedScene(5, 640, 480), "2023:07:01 20:00:00");
        writePhoto("2023/harbour.jpg", generatedScene(9, 640, 480), "2023:08:02 09:00:00");
        writePhoto("Backup/harbour.jpg", generatedScene(9, 640, 480), "2023:08:02 09:00:00");
        app = fixture.make();
        screen = std::make_unique<PhotosScreen>(*app);
        prepare(*screen, QSize(900, 760));
    }

    // Grants access, waits for the results and shows the exact-copy sets.
    void showDuplicates() {
        click(screen->accessIntro()->button());
        ASSERT_TRUE(
            waitUntil([&] { return screen->state() == PhotosScreen::State::results; }, 60s));
        drain();
        click(results().tabs()->segment(1));
        ASSERT_EQ(app->photos().result().duplicateGroups().size(), 2U);
        ASSERT_EQ(results().rows().size(), 2U);
    }
    PhotoResults& results() const { return *screen->results(); }
    // The row of the set whose photos carry this name.
    PhotoGroupRow* row(const std::string& name) const {
        for (PhotoGroupRow* shown : results().rows()) {
            if (fs::path(shown->group().bestID).filename() == name) {
                return shown;
            }
        }
        ADD_FAILURE() << "no set of " << name;
        return nullptr;
    }
    // Marks the set's best photo too, so that every copy is marked.
    void markBest(const std::string& name) const {
        PhotoGroupRow* set = row(name);
        ASSERT_NE(set, nullptr);
        for (PhotoSetCell* cell : set->cells()) {
            if (cell->isBest()) {
                ASSERT_FALSE(cell->isMarked());
                click(cell);
                ASSERT_TRUE(cell->isMarked());
            }
        }
    }
    static bool bothExist(const std::string& name) {
        return fs::exists(pictures("2023/" + name)) && fs::exists(pictures("Backup/" + name));
    }
};

TEST(PhotosExactCopies, DeletingEveryCopyOfAPhotoAsksFirstNamingItAndCancelDeletesNothing) {
    ExactCopies copies;
    copies.showDuplicates();
    copies.markBest("sunset.jpg");
    const std::set<std::string> marked = copies.app->photos().selected();
    ASSERT_EQ(marked.size(), 3U); // both sunsets, one harbour

    click(copies.results().deleteButton());
    QMessageBox* box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("This moves every copy of 1 file to the Trash"));
    const QString named = box->informativeText();
    EXPECT_TRUE(named.contains(QStringLiteral("sunset.jpg"))) << named.toStdString();
    EXPECT_FALSE(named.contains(QStringLiteral("harbour.jpg"))) << named.toStdString();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    box->button(QMessageBox::Cancel)->click();
    drain();
    EXPECT_TRUE(ExactCopies::bothExist("sunset.jpg"));
    EXPECT_TRUE(ExactCopies::bothExist("harbour.jpg"));
    EXPECT_TRUE(copies.fixture.home.trashContents().empty());
    EXPECT_EQ(copies.app->photos().selected(), marked);
    EXPECT_TRUE(copies.results().deleteButton()->isEnabled());

    // Confirmed, the marked photos go: no sunset is left, one harbour is.
    click(copies.results().deleteButton());
    box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    QAbstractButton* confirm = destructiveButton(*box);
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return copies.app->toast().has_value(); }));
    EXPECT_FALSE(fs::exists(pictures("2023/sunset.jpg")));
    EXPECT_FALSE(fs::exists(pictures("Backup/sunset.jpg")));
    EXPECT_NE(fs::exists(pictures("2023/harbour.jpg")), fs::exists(pictures("Backup/harbour.jpg")));
}

TEST(PhotosExactCopies, TheProposedMarksKeepACopyOfEachAndAskOnlyTheUsualQuestion) {
    ExactCopies copies;
    copies.showDuplicates();
    click(copies.results().deleteButton());
    QMessageBox* box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Delete 2 Items?"));
    box->button(QMessageBox::Cancel)->click();
    drain();
    EXPECT_TRUE(copies.fixture.home.trashContents().empty());
}

} // namespace
} // namespace brimvale

// Reviews and removals from the keyboard alone, from launch: the main window over a fixture home,
// driven by key presses on whatever has the focus, and the home's Trash looked at on disk after
// each removal.
#include "ShellTestSupport.h"

#include "MessageBoxes.h"
#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"
#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "cleanup/ItemPane.h"
#include "cleanup/JunkItemTable.h"
#include "cleanup/JunkItemTableModel.h"
#include "cleanup/RuleList.h"
#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterScreen.h"
#include "clutter/DuplicateList.h"
#include "clutter/DuplicateListModel.h"
#include "clutter/DuplicatesPane.h"
#include "common/CheckTableView.h"
#include "design/chrome/ModuleIntro.h"
#include "design/chrome/SegmentedControl.h"
#include "design/results/CheckAllButtons.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/spacelens/ChildRow.h"
#include "screens/spacelens/SpaceLensScreen.h"
#include "shell/toast/ToastView.h"
#include "shell/window/DetailColumn.h"
#include "shell/window/MainWindow.h"
#include "shell/window/RootView.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;

constexpr std::int64_t MB = 1'000'000;

// The application launched over the fixture home, its window active, answered only through keys.
struct KeyboardOnly : ShellFixture {
    RootView* root = nullptr;

    // Starts the window; false when it never became active.
    bool launch() {
        delegate->start();
        MainWindow* window = delegate->mainWindow();
        if (window == nullptr || !QTest::qWaitForWindowActive(window)) {
            return false;
        }
        root = window->root();
        return true;
    }
    // A key pressed on what has the focus (the active window when nothing has).
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = QApplication::activeWindow();
        }
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        // What a key starts (a screen shown, a view made afresh) settles before the next key.
        QApplication::processEvents();
    }
    // Presses Tab (Shift+Tab going back) until the focus is on `target`; false when a round of
    // the window's stops went by without it.
    static bool tabTo(const QWidget* target, bool back = false) {
        for (int i = 0; i < 200; ++i) {
            if (QApplication::focusWidget() == target) {
                return true;
            }
            press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return QApplication::focusWidget() == target;
    }
    // A question closed: the window manager gives the main window back the keyboard (the
    // off-screen platform has none to do it).
    bool windowBack() const {
        QApplication::setActiveWindow(root->window());
        return QTest::qWaitForWindowActive(root->window()) &&
               QApplication::focusWidget() != nullptr;
    }
    template <typename Screen> Screen* screen() const {
        return root->detail()->findChild<Screen*>();
    }
};

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

TEST(KeyboardReview, CleanupScanReviewCleanConfirmAndPutBack) {
    KeyboardOnly app;
    const std::string kept = oldCache(app.app.home, "com.kept.app", 2 * MB);
    const std::string moved = oldCache(app.app.home, "com.moved.app", 3 * MB);
    ASSERT_EQ(app.app.trashNewFile("old-notes.txt", MB, "Earlier").removedCount, 1);
    ASSERT_EQ(app.app.home.trashContents(), std::vector<std::string>{"old-notes.txt"});
    ASSERT_TRUE(app.launch());

    // Ctrl+2 shows Cleanup; Tab reaches its scan button and Space starts the scan.
    KeyboardOnly::press(Qt::Key_2, Qt::ControlModifier);
    auto* cleanup = app.screen<CleanupScreen>();
    ASSERT_NE(cleanup, nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(cleanup->intro()->button()));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return app.model->cleanup().phase().isDone(); }));
    drain();
    CleanupResults* results = cleanup->results();
    ASSERT_NE(results, nullptr);
    RuleList* rules = results->ruleList();
    ASSERT_EQ(rules->ruleIds().size(), 2);
    const std::string caches = rules->ruleIds().front().toStdString();
    ASSERT_EQ(app.model->cleanup().selected(), (std::set<std::string>{kept, moved}));

    // Open the caches with Return on their row, then uncheck the kept one in the table.
    ASSERT_TRUE(KeyboardOnly::tabTo(rules->row(caches)));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_EQ(app.model->cleanup().focusedRule(), std::optional<std::string>(caches));
    JunkItemTable* table = results->itemPane()->table();
    ASSERT_TRUE(KeyboardOnly::tabTo(table->view()));
    ASSERT_EQ(table->model()->rowCount(), 2);
    if (table->model()->item(table->view()->currentSourceRow()).url != kept) {
        KeyboardOnly::press(Qt::Key_Down);
    }
    ASSERT_EQ(table->model()->item(table->view()->currentSourceRow()).url, kept);
    KeyboardOnly::press(Qt::Key_Space);
    EXPECT_EQ(app.model->cleanup().selected(), std::set<std::string>{moved});
    EXPECT_TRUE(results->selectionText()->text().startsWith(QStringLiteral("1 selected")))
        << results->selectionText()->text().toStdString();

    // Back to the Trash category, and its old file checked as well: the clean will ask first.
    ASSERT_TRUE(KeyboardOnly::tabTo(rules->row("trash"), true));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(KeyboardOnly::tabTo(table->view()));
    ASSERT_EQ(table->model()->rowCount(), 1);
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_EQ(app.model->cleanup().selected().size(), 2U);

    // Clean, then the question: Return keeps everything, Space on its destructive button cleans.
    ASSERT_TRUE(KeyboardOnly::tabTo(results->cleanButton()));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return shownMessageBox() != nullptr; }));
    QMessageBox* question = shownMessageBox();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return shownMessageBox() == nullptr; }));
    drain();
    ASSERT_TRUE(app.windowBack());
    EXPECT_TRUE(exists(moved));
    EXPECT_EQ(app.app.home.trashContents(), std::vector<std::string>{"old-notes.txt"});

    ASSERT_TRUE(KeyboardOnly::tabTo(results->cleanButton()));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return shownMessageBox() != nullptr; }));
    question = shownMessageBox();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    QAbstractButton* clean = destructiveButton(*question);
    ASSERT_NE(clean, nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(clean));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return app.model->toast().has_value(); }));
    drain();
    ASSERT_TRUE(app.windowBack());

    // Exactly what was confirmed: the moved cache in the Trash, the old file gone for good, the
    // unchecked cache where it was.
    EXPECT_EQ(app.app.home.trashContents(), std::vector<std::string>{"com.moved.app"});
    EXPECT_FALSE(exists(moved));
    EXPECT_TRUE(exists(kept + "/data.bin"));

    // Put Back from the toast.
    ToastView* toast = app.root->toast();
    ASSERT_NE(toast->putBackButton(), nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(toast->putBackButton()));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return exists(moved + "/data.bin"); }));
    EXPECT_TRUE(app.app.home.trashContents().empty());
    EXPECT_TRUE(exists(kept + "/data.bin"));
}

TEST(KeyboardReview, MyClutterChecksOneDuplicateAndMovesIt) {
    KeyboardOnly app;
    const std::string original = app.app.home.file("Documents/report.bin", 3 * MB);
    const std::string copy = app.app.home.file("Desktop/report.bin", 3 * MB);
    const std::string otherCopy = app.app.home.file("Downloads/report.bin", 3 * MB);
    ASSERT_TRUE(app.launch());

    // Ctrl+4 shows My Clutter; its Duplicates tab, then the scan.
    KeyboardOnly::press(Qt::Key_4, Qt::ControlModifier);
    auto* clutter = app.screen<ClutterScreen>();
    ASSERT_NE(clutter, nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(clutter->tabPicker()->segment(1)));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_EQ(app.model->clutter().tab(), ClutterModel::Tab::duplicates);
    auto* pane = dynamic_cast<DuplicatesPane*>(clutter->pane());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(pane->intro()->button()));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil(
        [&] { return app.model->clutter().part(ClutterModel::Tab::duplicates).phase().isDone(); }));
    drain();
    DuplicatesResults* results = pane->results();
    ASSERT_NE(results, nullptr);
    ClutterActionBar* bar = results->actionBar();

    // Nothing checked, then Space on the one copy to move.
    ASSERT_TRUE(KeyboardOnly::tabTo(bar->checkAll()->uncheckAllButton()));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(app.model->clutter().selected().empty());
    DuplicateList* list = results->list();
    ASSERT_TRUE(KeyboardOnly::tabTo(list, true));
    const DuplicateListModel& rows = *list->listModel();
    for (int i = 0; i < rows.rowCount() && rows.file(rows.row(list->currentRow())).url != copy;
         ++i) {
        KeyboardOnly::press(Qt::Key_Down);
    }
    ASSERT_EQ(rows.file(rows.row(list->currentRow())).url, copy);
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_EQ(app.model->clutter().selected(), std::set<std::string>{copy});

    // Move to Trash: one copy of three leaves copies, so no question.
    ASSERT_TRUE(KeyboardOnly::tabTo(bar->removeButton()));
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return app.model->toast().has_value(); }));
    drain();
    EXPECT_EQ(app.app.home.trashContents(), std::vector<std::string>{"report.bin"});
    EXPECT_FALSE(exists(copy));
    EXPECT_TRUE(exists(original));
    EXPECT_TRUE(exists(otherCopy));
}

TEST(KeyboardReview, SpaceLensGoesIntoAFolderAndBack) {
    KeyboardOnly app;
    const std::string footage = app.app.home.path("Footage");
    app.app.home.file("Footage/trip.bin", 8 * MB);
    app.app.home.file("Footage/clip.bin", 6 * MB);
    ASSERT_TRUE(app.launch());

    // Ctrl+5 shows Space Lens; its start button builds the map.
    KeyboardOnly::press(Qt::Key_5, Qt::ControlModifier);
    auto* lens = app.screen<SpaceLensScreen>();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(KeyboardOnly::tabTo(lens->intro()->button()));
    KeyboardOnly::press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return app.model->lens().phase().isDone(); }));
    drain();
    ASSERT_NE(lens->content(), nullptr);
    const SpaceLensModel::NodePtr top = app.model->lens().current();

    // Tab into the list, Down to Footage, Return goes into it.
    ChildRow* first = lens->content()->rows().front();
    ASSERT_TRUE(KeyboardOnly::tabTo(first->checkBox()));
    for (std::size_t i = 0; i < lens->content()->rows().size(); ++i) {
        if (lens->content()
                ->rows()[static_cast<std::size_t>(lens->content()->currentRow())]
                ->child()
                ->path == footage) {
            break;
        }
        KeyboardOnly::press(Qt::Key_Down);
    }
    KeyboardOnly::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return app.model->lens().current()->path == footage && lens->content() != nullptr &&
               lens->content()->node()->path == footage &&
               lens->content()->isAncestorOf(QApplication::focusWidget());
    }));
    EXPECT_EQ(lens->content()->rows().size(), 2U);

    // Backspace: up again, the keyboard back on Footage.
    KeyboardOnly::press(Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] {
        return app.model->lens().current() == top && lens->content() != nullptr &&
               lens->content()->node() == top &&
               lens->content()->isAncestorOf(QApplication::focusWidget());
    }));
    auto* box = qobject_cast<QCheckBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->accessibleName().section(QLatin1Char(','), 0, 0),
              QStringLiteral("Select Footage"));
    // Nothing was checked or moved on the way.
    EXPECT_TRUE(app.model->lens().selected().empty());
    EXPECT_TRUE(app.app.home.trashContents().empty());
}

} // namespace
} // namespace brimvale

// The Applications screen and its uninstaller, driven through the real widgets.
#include "screens/applications/ApplicationsScreen.h"

#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIntro.h"
#include "design/chrome/SegmentedControl.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/PathTexts.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/fs/PathChecks.h"
#include "screens/applications/AppInspector.h"
#include "screens/applications/AppTableModel.h"
#include "screens/applications/LeftoverRows.h"
#include "screens/applications/UninstallerPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using std::chrono::hours;

// Builds an ApplicationsScreen on the fixture's shared state, drives it with mouse and key events,
// and checks both the widgets and the ApplicationsModel they write to. Each test plants
// applications and library files, or planted scan results on the engine, waits for the scan, and
// only then makes the screen. The helpers reach the uninstaller pane, read the app names in table
// order, find a file's check box in the inspector, and click a table header. Waits go through
// waitUntil and drain, so model work and the widget rebuilds it triggers have finished before
// anything is checked.
class ApplicationsScreenTest : public ApplicationsTest {
protected:
    std::unique_ptr<ApplicationsScreen> makeScreen() {
        auto screen = std::make_unique<ApplicationsScreen>(*state);
        prepare(*screen, QSize(1000, 700));
        return screen;
    }
    UninstallerPane* uninstaller(ApplicationsScreen& screen) {
        // Null whenever the screen's current pane is not an UninstallerPane, as after switching to
        // another tab; the tab test relies on this.
        return qobject_cast<UninstallerPane*>(screen.pane());
    }
    static std::vector<std::string> shownNames(const UninstallerPane& pane) {
        std::vector<std::string> names;
        // Names are read from the table model's rows in their current order, so they reflect both
        // the sort and the search filter.
        for (const auto& app : pane.rows()->rows()) {
            names.push_back(app.name);
        }
        return names;
    }
    // The check box of a file the inspector lists.
    static QCheckBox* fileBox(AppInspector& inspector, const std::string& path) {
        for (auto* box : inspector.findChildren<QCheckBox*>()) {
            // Boxes are matched by accessible name, which holds the path as pathtexts::shown
            // renders it. Boxes hidden within the inspector are skipped, and the first match wins.
            if (box->accessibleName() == pathtexts::shown(path) && box->isVisibleTo(&inspector)) {
                return box;
            }
        }
        return nullptr;
    }
    // Makes `screen` the active window, focuses `app` in its uninstaller and waits for the files
    // of the app; null when they do not come.
    AppInspector* inspect(ApplicationsScreen& screen, const std::string& app) {
        // Keyboard focus only follows a widget in the active window, and so do
        // QApplication::focusWidget and the key clicks aimed at it.
        QApplication::setActiveWindow(&screen);
        EXPECT_TRUE(screen.isActiveWindow());
        auto* pane = uninstaller(screen);
        // rowOf is dereferenced unchecked, so `app` must already be in the table.
        pane->table()->selectRow(*pane->rows()->rowOf(app));
        // The check-all pair is only built once the file list is shown, and leftover loading must
        // also be over, so both are awaited.
        if (!waitUntil([&] {
                return pane->inspector()->checkAllButtons() != nullptr &&
                       !model().removals().loadingLeftovers();
            })) {
            return nullptr;
        }
        // Draining lets queued rebuilds run, so the returned inspector holds its final file rows.
        drain();
        return pane->inspector();
    }
    static void clickHeader(QTableView* table, int column) {
        auto* header = table->horizontalHeader();
        // The click lands 10 pixels into the column's section and halfway down the header, clear
        // of the section's left edge.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
};

TEST_F(ApplicationsScreenTest, StartPageScanThenHeaderAndTabLabels) {
    // Two bundles and one library folder whose id matches neither of them; the test expects 2 apps
    // and a Leftovers count of 1.
    apps.bundle("Editor", "com.example.editor", 20000);
    apps.bundle("Ledger", "com.example.ledger", 8192, true);
    apps.libraryFolder("Caches/com.gone.tool", 20000);
    auto screen = makeScreen();
    // Before any scan the screen shows its intro page.
    EXPECT_EQ(screen->currentPage(), screen->intro());

    // The scan starts from the intro's button, and the results page only appears once the model's
    // phase reports done.
    QTest::mouseClick(screen->intro()->button(), Qt::LeftButton, {},
                      screen->intro()->button()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return model().phase().isDone(); }));
    drain();
    EXPECT_EQ(screen->currentPage(), screen->results());
    // Only the leading app count of the subtitle is checked; the text after the separator is not.
    EXPECT_TRUE(
        screen->header()->subtitleView()->text().startsWith(QStringLiteral("2 apps \u00B7 ")));
    EXPECT_EQ(screen->tabs()->label(0), QStringLiteral("Uninstaller"));
    EXPECT_EQ(screen->tabs()->label(1), QStringLiteral("Leftovers (1)"));
    EXPECT_EQ(screen->tabs()->label(2), QStringLiteral("Updates"));

    // Picking a tab writes it to the model and makes that tab's pane.
    QTest::mouseClick(screen->tabs()->segment(1), Qt::LeftButton);
    EXPECT_EQ(model().tab(), ApplicationsModel::Tab::leftovers);
    // Leaving the Uninstaller tab replaces the pane, so uninstaller() returns null until tab 0 is
    // picked again.
    EXPECT_EQ(uninstaller(*screen), nullptr);
    QTest::mouseClick(screen->tabs()->segment(0), Qt::LeftButton);
    ASSERT_NE(uninstaller(*screen), nullptr);
}

TEST_F(ApplicationsScreenTest, TableSortsByItsOwnOrderAndSearchNarrowsIt) {
    const auto now = std::chrono::system_clock::now();
    // Planted sizes are 300, 100 and 200, and Mango gets no last-opened time. The default order is
    // Size, largest first: apple (300), Mango (200), Zebra (100).
    engine->plantedScans = {{plantedApp("apple", "com.example.apple", 300, now),
                             plantedApp("Zebra", "com.example.zebra", 100, now),
                             plantedApp("Mango", "org.fruit.mango", 200)}};
    engine->plantedOrphans = std::vector<ferrow::Leftover>{};
    ASSERT_TRUE(waitFor(model().scan()));
    auto screen = makeScreen();
    auto* pane = uninstaller(*screen);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(shownNames(*pane), (std::vector<std::string>{"apple", "Mango", "Zebra"}));

    // Sorting by name ignores case, so lowercase apple still comes before Mango and Zebra, which
    // here happens to match the size order.
    clickHeader(pane->table(), AppTableModel::name); // letter case aside
    EXPECT_EQ(shownNames(*pane), (std::vector<std::string>{"apple", "Mango", "Zebra"}));
    // Ascending size gives Zebra (100), Mango (200), apple (300).
    clickHeader(pane->table(), AppTableModel::size); // a new column starts ascending
    EXPECT_EQ(shownNames(*pane), (std::vector<std::string>{"Zebra", "Mango", "apple"}));
    clickHeader(pane->table(), AppTableModel::source); // does not sort
    EXPECT_EQ(shownNames(*pane), (std::vector<std::string>{"Zebra", "Mango", "apple"}));
    EXPECT_EQ(pane->table()->horizontalHeader()->sortIndicatorSection(), AppTableModel::size);

    // A never-opened application's "Never" is in the warning colour.
    const QModelIndex mango = pane->rows()->index(1, AppTableModel::lastOpened);
    EXPECT_EQ(mango.data().toString(), QStringLiteral("Never"));
    EXPECT_EQ(mango.data(Qt::ForegroundRole).value<QColor>(), palette::amberText.resolve());

    // The search matches the bundle id org.fruit.mango regardless of case, and it is stored on the
    // inventory model, not only in the field.
    QTest::keyClicks(pane->searchField(), QStringLiteral("ORG.fruit"));
    EXPECT_EQ(model().inventory().search(), QStringLiteral("ORG.fruit"));
    EXPECT_EQ(shownNames(*pane), (std::vector<std::string>{"Mango"}));

    // A new pane (after a change of tab) starts from Size, largest first, again.
    QTest::mouseClick(screen->tabs()->segment(2), Qt::LeftButton);
    QTest::mouseClick(screen->tabs()->segment(0), Qt::LeftButton);
    // The search lives on the model and outlives the pane, so it is cleared here for all three
    // apps to show; the new pane's field is checked after the clear.
    model().inventory().setSearch({});
    EXPECT_EQ(shownNames(*uninstaller(*screen)),
              (std::vector<std::string>{"apple", "Mango", "Zebra"}));
    EXPECT_EQ(uninstaller(*screen)->searchField()->text(), QString());
}

TEST_F(ApplicationsScreenTest, ConfirmedUninstallRemovesTheAppWithItsCheckedFiles) {
    // Editor gets a cache folder and a support folder. Notes, under a com.apple id, is the
    // system's own application, which the end of the test checks shows no removal buttons.
    const std::string editor = apps.bundle("Editor", "com.example.editor", 20000);
    const std::string cache = apps.libraryFolder("Caches/com.example.editor");
    const std::string support = apps.libraryFolder("Application Support/Editor");
    apps.bundle("Notes", "com.apple.notes");
    ASSERT_TRUE(waitFor(model().scan()));
    auto screen = makeScreen();
    auto* pane = uninstaller(*screen);

    // Selecting the row focuses the application; the inspector fills in.
    const int row = *pane->rows()->rowOf(editor);
    // Selecting a row sets the model's focused app to that bundle's path.
    pane->table()->selectRow(row);
    EXPECT_EQ(model().inventory().focusedApp(), editor);
    ASSERT_TRUE(waitUntil([&] {
        return pane->inspector()->uninstallButton() != nullptr &&
               !model().removals().loadingLeftovers();
    }));
    drain();
    // With the cache checked by default, Reset App starts out enabled.
    ASSERT_NE(pane->inspector()->resetButton(), nullptr);
    EXPECT_TRUE(pane->inspector()->resetButton()->isEnabled());

    // The click targets the centre of the button's capsule rather than of its widget rect.
    QTest::mouseClick(pane->inspector()->uninstallButton(), Qt::LeftButton, {},
                      pane->inspector()->uninstallButton()->capsuleRect().center().toPoint());
    ASSERT_NE(pane->confirmation(), nullptr);
    EXPECT_EQ(pane->confirmation()->text(), QStringLiteral("Uninstall Editor?"));
    EXPECT_TRUE(ferrow::paths::exists(editor)); // nothing before the confirmation
    QAbstractButton* move = nullptr;
    // The last button whose text is Move to Trash is kept as the confirm button.
    for (auto* button : pane->confirmation()->buttons()) {
        if (button->text() == QStringLiteral("Move to Trash")) {
            move = button;
        }
    }
    ASSERT_NE(move, nullptr);
    move->click();
    // Removal finishes asynchronously, and the toast marks that it is done.
    ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
    EXPECT_TRUE(state->toast()->message.startsWith(QStringLiteral("Uninstalled \u00B7 Moved ")));
    EXPECT_TRUE(state->toast()->message.contains(QStringLiteral(" to the Trash")));
    EXPECT_FALSE(ferrow::paths::exists(editor));
    EXPECT_FALSE(ferrow::paths::exists(cache));
    EXPECT_TRUE(ferrow::paths::exists(support)); // for review: it was not checked
    drain();
    // rowOf gives an empty optional once the app has left the table.
    EXPECT_FALSE(pane->rows()->rowOf(editor));
    EXPECT_EQ(pane->inspector()->uninstallButton(), nullptr);
    // After the removal the inspector drops its buttons and shows an EmptyResult.
    EXPECT_NE(pane->inspector()->findChild<EmptyResult*>(), nullptr);

    // The system's own application shows its files but no removal buttons.
    pane->table()->selectRow(0);
    ASSERT_TRUE(waitUntil([&] { return !model().removals().loadingLeftovers(); }));
    drain();
    EXPECT_EQ(pane->inspector()->uninstallButton(), nullptr);
    EXPECT_EQ(pane->inspector()->resetButton(), nullptr);
}

TEST_F(ApplicationsScreenTest, SpaceChecksAFileAndTheKeyboardStaysOnIt) {
    const std::string editor = apps.bundle("Editor", "com.example.editor", 20000);
    const std::string support = apps.libraryFolder("Application Support/Editor"); // listed first
    const std::string cache = apps.libraryFolder("Caches/com.example.editor");
    ASSERT_TRUE(waitFor(model().scan()));
    auto screen = makeScreen();
    AppInspector* shown = inspect(*screen, editor);
    ASSERT_NE(shown, nullptr);
    AppInspector& inspector = *shown;
    // Of the two files, only the cache is checked by default.
    ASSERT_EQ(model().removals().leftoverSelection(), std::set<std::string>{cache});

    // Tab goes from Uncheck All to the first file.
    inspector.checkAllButtons()->uncheckAllButton()->setFocus(Qt::TabFocusReason);
    // The first Tab from Uncheck All reaches the support folder's box, the first file row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // QPointer turns null if a rebuild deletes the box, which lets the test tell a box kept in
    // place from one that was recreated.
    const QPointer<QCheckBox> first = fileBox(inspector, support);
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(QApplication::focusWidget(), first.data());

    // Space toggles the focused box and writes its path into the model's selection.
    QTest::keyClick(first, Qt::Key_Space);
    drain();
    EXPECT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{cache, support}));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(QApplication::focusWidget(), first.data());
    EXPECT_TRUE(first->isChecked());
    // With every file checked, Check All has nothing left to do and turns off, while the non-empty
    // selection keeps Reset App on.
    EXPECT_FALSE(inspector.checkAllButtons()->checkAllButton()->isEnabled());
    EXPECT_TRUE(inspector.resetButton()->isEnabled());

    // On to the cache, and off with it: the counts and Reset App follow.
    QTest::keyClick(first, Qt::Key_Tab);
    const QPointer<QCheckBox> second = fileBox(inspector, cache);
    ASSERT_EQ(QApplication::focusWidget(), second.data());
    QTest::keyClick(second, Qt::Key_Space);
    drain();
    EXPECT_EQ(model().removals().leftoverSelection(), std::set<std::string>{support});
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(QApplication::focusWidget(), second.data());
    EXPECT_FALSE(second->isChecked());
    // With one of the two files checked, both Check All and Uncheck All are enabled.
    EXPECT_TRUE(inspector.checkAllButtons()->checkAllButton()->isEnabled());
    EXPECT_TRUE(inspector.checkAllButtons()->uncheckAllButton()->isEnabled());

    // Uncheck All clears the boxes in place.
    inspector.checkAllButtons()->uncheckAllButton()->click();
    drain();
    EXPECT_TRUE(model().removals().leftoverSelection().empty());
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isChecked());
    // An empty selection disables Reset App.
    EXPECT_FALSE(inspector.resetButton()->isEnabled());
}

// Reset App takes away the rows of the files it moved and no other: the file the keyboard is on
// keeps its box, the focus and its check.
TEST_F(ApplicationsScreenTest, ResetAppTakesAwayOnlyTheRowsOfTheMovedFiles) {
    const std::string editor = apps.bundle("Editor", "com.example.editor", 20000);
    const std::string support = apps.libraryFolder("Application Support/Editor");
    const std::string cache = apps.libraryFolder("Caches/com.example.editor");
    const std::string prefs = apps.libraryFile("Preferences/com.example.editor.plist");
    ASSERT_TRUE(waitFor(model().scan()));
    auto screen = makeScreen();
    AppInspector* shown = inspect(*screen, editor);
    ASSERT_NE(shown, nullptr);
    AppInspector& inspector = *shown;
    // The cache and the settings are checked; the support folder, for review, is not.
    ASSERT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{cache, prefs}));
    // Focus is put on the unchecked support box, which Reset App must leave alone.
    const QPointer<QCheckBox> kept = fileBox(inspector, support);
    const QPointer<QCheckBox> other = fileBox(inspector, prefs);
    const QPointer<QCheckBox> moved = fileBox(inspector, cache);
    ASSERT_FALSE(kept.isNull() || other.isNull() || moved.isNull());
    kept->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kept->hasFocus());

    // Reset App moves the checked files, the cache and the preferences file, and posts a toast
    // when done.
    inspector.resetButton()->click();
    ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
    drain();
    EXPECT_FALSE(ferrow::paths::exists(cache));
    EXPECT_FALSE(ferrow::paths::exists(prefs));
    // The rows of the moved files are deleted, so their QPointers go null. The support box is the
    // same object as before, keeps the focus and is still unchecked.
    EXPECT_TRUE(moved.isNull());
    EXPECT_TRUE(other.isNull());
    ASSERT_FALSE(kept.isNull());
    // checkBoxes lists the remaining rows, and only the support box is left.
    EXPECT_EQ(inspector.fileRows()->checkBoxes(), std::vector<QCheckBox*>{kept.data()});
    EXPECT_EQ(QApplication::focusWidget(), kept.data());
    EXPECT_FALSE(kept->isChecked());
    EXPECT_TRUE(kept->isVisibleTo(&inspector));

    // Space still checks it.
    QTest::keyClick(kept, Qt::Key_Space);
    drain();
    EXPECT_TRUE(kept->isChecked());
    EXPECT_EQ(model().removals().leftoverSelection(), std::set<std::string>{support});
}

} // namespace
} // namespace brimvale

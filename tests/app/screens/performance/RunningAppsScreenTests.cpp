#include "screens/performance/MenuBarRunningApps.h"
#include "screens/performance/RunningAppsPane.h"
#include "screens/performance/RunningAppsTable.h"
#include "screens/performance/SystemLoadSummary.h"

#include "FocusProbe.h"
#include "IconThemeFixture.h"
#include "app/support/AppFixture.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/Waiting.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/modules/RunningAppsMonitor.h"
#include "platform/Environment.h"
#include "screens/common/AppIcons.h"
#include "screens/performance/RunningAppsView.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <unistd.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::ScriptedSystem;
using testsupport::waitUntil;

ferrow::RunningAppStat app(pid_t pid, std::string name, std::int64_t memory,
                           std::optional<std::string> id = std::nullopt) {
    ferrow::RunningAppStat stat;
    stat.pid = pid;
    stat.name = std::move(name);
    stat.memory = memory;
    stat.bundleID = std::move(id);
    stat.processCount = 1;
    return stat;
}

class RunningScreenTest : public ::testing::Test {
protected:
    RunningScreenTest() {
        setApps({app(1, "Finder", 500, "com.apple.finder"), app(2, "Editor", 900),
                 app(3, "Player", 300)});
        system->shared->system.cpu = 0.5;
        system->shared->system.memory = {16, 8, ferrow::MemoryInfo::Pressure::normal};
        EngineServices engines = EngineServices::standard();
        engines.system = system;
        appModel = fixture.make(engines);
    }
    void setApps(std::vector<ferrow::RunningAppStat> apps) {
        const std::lock_guard lock(system->shared->mutex);
        system->shared->apps = std::move(apps);
    }
    RunningAppsMonitor& monitor() { return appModel->runningApps(); }

    AppFixture fixture;
    std::shared_ptr<ScriptedSystem> system = std::make_shared<ScriptedSystem>();
    std::unique_ptr<AppModel> appModel;
};

// By name the rows go as people read names: letter case aside, numbers by value.
TEST(RunningAppsTable, NamesSortAsPeopleReadThem) {
    RunningAppsTable table;
    table.setApps({app(1, "beta", 10), app(2, "app10", 30), app(3, "App2", 20)});
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : table.rows()) {
            shown.push_back(row.name);
        }
        return shown;
    };
    table.sort(RunningAppsTable::appColumn, Qt::AscendingOrder);
    EXPECT_EQ(names(), (std::vector<std::string>{"App2", "app10", "beta"}));
    table.sort(RunningAppsTable::appColumn, Qt::DescendingOrder);
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "app10", "App2"}));
    table.sort(RunningAppsTable::memoryColumn, Qt::DescendingOrder);
    EXPECT_EQ(names(), (std::vector<std::string>{"app10", "App2", "beta"}));
}

// Shown, the pane samples every tick and the table and meters follow; hidden, sampling stops.
TEST_F(RunningScreenTest, TableAndMetersFollowTheTicksWhileShown) {
    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 3; }));
    EXPECT_TRUE(monitor().isSampling());
    EXPECT_EQ(pane.rows()->rows()[0].name, "Editor"); // memory, largest first
    EXPECT_EQ(pane.summary()->memoryMeter()->valueText()->text(), "50%");

    setApps({app(2, "Editor", 900)});
    fixture.scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 1; }));

    QTest::mouseClick(pane.table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(pane.table()->horizontalHeader()->sectionPosition(0) + 10, 5));
    EXPECT_EQ(pane.rows()->sortColumn(), RunningAppsTable::appColumn);

    pane.hide();
    EXPECT_FALSE(monitor().isSampling());
}

// A tick that changes only figures updates the cells in place: the rows keep their quit controls
// and show the new figures. A tick that changes the applications rebuilds the rows.
TEST_F(RunningScreenTest, FiguresUpdateInPlaceAndNewApplicationsRebuild) {
    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 3; }));
    const auto quitControl = [&](int row) {
        return pane.table()->indexWidget(pane.rows()->index(row, RunningAppsTable::actionColumn));
    };
    QWidget* const editorControl = quitControl(0);
    ASSERT_NE(editorControl, nullptr);

    auto editor = app(2, "Editor", 950);
    editor.cpu = 0.25;
    setApps({app(1, "Finder", 500, "com.apple.finder"), editor, app(3, "Player", 300)});
    const QSignalSpy changed(pane.rows(), &QAbstractItemModel::dataChanged);
    fixture.scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rows()[0].memory == 950; }));
    EXPECT_EQ(quitControl(0), editorControl);
    ASSERT_EQ(changed.size(), 1) << "only the Editor row changed";
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(pane.rows()->index(0, RunningAppsTable::cpuColumn).data().toString(), "25.0%");

    setApps({app(1, "Finder", 500, "com.apple.finder"), editor, app(4, "Viewer", 100)});
    fixture.scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rows()[2].name == "Viewer"; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NE(quitControl(row), nullptr) << row;
    }
    EXPECT_EQ(pane.rows()->index(2, RunningAppsTable::appColumn).data().toString(), "Viewer");
}

// The file manager's row has no menu; another row's Force Quit asks first, and only the
// dialog's Force Quit reaches the application.
TEST_F(RunningScreenTest, ForceQuitAsksFirstAndProtectedRowsHaveNoMenu) {
    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 3; }));
    const auto rowPoint = [&](int row) {
        return pane.table()->visualRect(pane.rows()->index(row, 0)).center();
    };
    EXPECT_EQ(pane.rows()->rows()[1].name, "Finder");
    EXPECT_FALSE(pane.contextMenu(rowPoint(1)));

    auto menu = pane.contextMenu(rowPoint(0));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Quit Editor");
    EXPECT_EQ(menu->actions()[1]->text(), "Force Quit Editor…");
    menu->actions()[1]->trigger();
    ASSERT_TRUE(pane.confirmation());
    EXPECT_EQ(pane.confirmation()->text(), "Force quit Editor?");
    pane.confirmation()->button(QMessageBox::Cancel)->click();
    EXPECT_FALSE(pane.forceQuitTarget());
    EXPECT_TRUE(system->shared->quits.empty());

    pane.contextMenu(rowPoint(0))->actions()[1]->trigger();
    for (auto* button : pane.confirmation()->buttons()) {
        if (pane.confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) {
            button->click();
        }
    }
    ASSERT_EQ(system->shared->quits.size(), 1u);
    EXPECT_EQ(system->shared->quits[0], std::make_pair(pid_t{2}, true));
}

// From the keyboard the table is one Tab stop whose current row keeps to its application while
// the samples reorder the rows; the row's menu quits the application.
TEST_F(RunningScreenTest, OneAppQuitsFromTheKeyboard) {
    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 3; }));
    auto* view = qobject_cast<RunningAppsView*>(pane.table());
    ASSERT_NE(view, nullptr);
    const auto currentName = [&] {
        return pane.rows()->rows()[static_cast<std::size_t>(view->currentRow())].name;
    };
    // The quit buttons are no Tab stops of their own, and say which application they quit.
    const auto quitButton = [&](int row) {
        return pane.table()
            ->indexWidget(pane.rows()->index(row, RunningAppsTable::actionColumn))
            ->findChild<QAbstractButton*>();
    };
    EXPECT_EQ(quitButton(0)->accessibleName(), "Quit Editor");
    EXPECT_EQ(quitButton(0)->focusPolicy(), Qt::NoFocus);

    QApplication::setActiveWindow(&pane);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    // Editor (900), Finder (500), Player (300).
    EXPECT_EQ(currentName(), "Editor");
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(currentName(), "Player");
    // A screen reader finds the focus on the row's application, with its figures.
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(view)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "Player, 300 bytes of memory, 0.0% CPU");

    // Player grows to the top: the current row goes with it.
    setApps(
        {app(1, "Finder", 500, "com.apple.finder"), app(2, "Editor", 900), app(3, "Player", 2000)});
    fixture.scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rows()[0].name == "Player"; }));
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_EQ(currentName(), "Player");

    // The file manager's row has no menu; the Menu key on another row offers Quit first.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(currentName(), "Finder");
    QTest::keyClick(view, Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Quit Player");
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !system->shared->quits.empty(); }));
    EXPECT_EQ(system->shared->quits, (std::vector<std::pair<pid_t, bool>>{{3, false}}));

    // The focused table shows the ring along its current row.
    view->clearFocus();
    EXPECT_GE(testsupport::accentPixelsAddedByFocus(pane, *view), 2 * 600);
}

TEST(RunningAppsTexts, PercentagesAndTints) {
    struct Case {
        double value;
        const char* table;
        const char* block;
    };
    for (const Case& c :
         {Case{0.5, "50.0%", "50%"}, Case{0.501, "50.1%", "50%"}, Case{1.234, "123.4%", "123%"},
          Case{0.254, "25.4%", "25%"}, Case{1.5, "150.0%", "150%"}}) {
        EXPECT_EQ(RunningAppsTable::cpuText(c.value), c.table);
        EXPECT_EQ(MenuBarRunningApps::cpuText(c.value), c.block);
    }
    EXPECT_EQ(SystemLoadSummary::percentText(0.125), "13%");
    EXPECT_EQ(SystemLoadSummary::percentText(0.1249), "12%");
    EXPECT_EQ(SystemLoadSummary::cpuTint(0.855), palette::discard);
    EXPECT_EQ(SystemLoadSummary::cpuTint(0.85), palette::amberText);
    EXPECT_EQ(SystemLoadSummary::cpuTint(0.6049), palette::amberText);
    EXPECT_EQ(SystemLoadSummary::cpuTint(0.6), palette::keep);
    EXPECT_EQ(SystemLoadSummary::memoryTint(
                  ferrow::MemoryInfo{0, 0, ferrow::MemoryInfo::Pressure::critical}),
              palette::discard);
}

// Before the first sample the block shows the empty meters; then the five largest applications,
// the file manager without a quit button.
TEST_F(RunningScreenTest, MenuBarBlockShowsTheFiveLargest) {
    MenuBarRunningApps block(monitor());
    EXPECT_EQ(block.summary()->memoryMeter()->valueText()->text(), "—");
    EXPECT_EQ(block.summary()->cpuMeter()->valueText()->text(), "0%");
    EXPECT_TRUE(block.appRows().isEmpty());
    EXPECT_FALSE(block.lastFreedText()->isVisibleTo(&block));

    std::vector<ferrow::RunningAppStat> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(app(100 + i, "App " + std::to_string(i), 1000 - i));
    }
    many[2].bundleID = "com.apple.finder";
    setApps(many);
    testsupport::prepare(block, {320, 300});
    ASSERT_TRUE(waitUntil([&] { return block.appRows().size() == 5; }));
    EXPECT_TRUE(block.quitButton(100));
    EXPECT_FALSE(block.quitButton(102));
    QTest::mouseClick(block.quitButton(101), Qt::LeftButton);
    ASSERT_EQ(system->shared->quits.size(), 1u);
    EXPECT_EQ(system->shared->quits[0], std::make_pair(pid_t{101}, false));
}

// Each sample is shown in the rows already there: a row takes the application now at its place,
// its quit button comes and goes with the application's protection, and rows past the list hide.
TEST_F(RunningScreenTest, MenuBarRowsAreKeptFromSampleToSample) {
    MenuBarRunningApps block(monitor());
    testsupport::prepare(block, {320, 300});
    ASSERT_TRUE(waitUntil([&] { return block.appRows().size() == 3; }));
    const QPointer<QWidget> top = block.appRows()[0];
    const QPointer<QWidget> second = block.appRows()[1];
    const auto name = [](QWidget* row) { return row->findChildren<TextView*>()[0]->text(); };
    EXPECT_EQ(name(top), "Finder");
    EXPECT_FALSE(block.quitButton(1));

    setApps({app(3, "Player", 2000), app(1, "Finder", 500, "com.apple.finder")});
    ASSERT_TRUE(testsupport::waitFor(monitor().refresh()));
    testsupport::drain();
    ASSERT_EQ(block.appRows().size(), 2);
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(block.appRows(), (QList<QWidget*>{top.data(), second.data()}));
    EXPECT_EQ(name(top), "Player");
    EXPECT_EQ(name(second), "Finder");
    EXPECT_FALSE(block.quitButton(1));
    EXPECT_FALSE(block.quitButton(2));
    ASSERT_TRUE(block.quitButton(3));
    EXPECT_EQ(block.quitButton(3)->toolTip(), "Quit Player");
    QTest::mouseClick(block.quitButton(3), Qt::LeftButton);
    ASSERT_EQ(system->shared->quits.size(), 1u);
    EXPECT_EQ(system->shared->quits[0], std::make_pair(pid_t{3}, false));
}

// The columns of a picture of the pane, between `left` and `right` and over `rows`, that hold
// ink: a pixel far from the background at the area's left edge.
std::set<int> inkColumns(const QImage& image, int left, int right, std::pair<int, int> rows) {
    std::set<int> columns;
    const QColor background = image.pixelColor(left, (rows.first + rows.second) / 2);
    for (int x = left; x < right; ++x) {
        for (int y = rows.first; y < rows.second; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                90) {
                columns.insert(x);
                break;
            }
        }
    }
    return columns;
}

// The sort arrow sits beside a column's title, never over it, whichever column sorts; the App
// title starts where the names below it and the figures above it do.
TEST_F(RunningScreenTest, TheSortArrowKeepsClearOfTheTitles) {
    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 3; }));
    QHeaderView* header = pane.table()->horizontalHeader();
    const QPoint origin = header->mapTo(&pane, QPoint(0, 0));
    // The header's band without the hairline at its foot.
    const std::pair<int, int> band{origin.y() + 1, origin.y() + header->height() - 2};
    const auto picture = [&] { return testsupport::grab(pane); };
    for (const int column : {RunningAppsTable::memoryColumn, RunningAppsTable::cpuColumn,
                             RunningAppsTable::appColumn}) {
        SCOPED_TRACE(column);
        const int left = origin.x() + header->sectionViewportPosition(column);
        const int right = left + header->sectionSize(column);
        header->setSortIndicatorShown(false);
        const QImage plain = picture();
        header->setSortIndicator(column, Qt::DescendingOrder);
        header->setSortIndicatorShown(true);
        const QImage sorted = picture();
        const std::set<int> title = inkColumns(plain, left, right, band);
        ASSERT_FALSE(title.empty());
        // The arrow: what the sorted picture adds.
        std::set<int> arrow;
        for (int x = left; x < right; ++x) {
            for (int y = band.first; y < band.second; ++y) {
                if (plain.pixel(x, y) != sorted.pixel(x, y)) {
                    arrow.insert(x);
                    break;
                }
            }
        }
        ASSERT_FALSE(arrow.empty());
        for (const int x : arrow) {
            EXPECT_FALSE(title.contains(x) || title.contains(x - 1) || title.contains(x + 1))
                << "the arrow touches the title at x=" << x;
        }
    }

    // The App title and the first name below it begin at the same place, inset from the pane's
    // side as the load figures above them are.
    const QImage shown = picture();
    const int left = origin.x() + header->sectionViewportPosition(RunningAppsTable::appColumn);
    const int right = left + header->sectionSize(RunningAppsTable::appColumn);
    const QRect row = pane.table()->visualRect(pane.rows()->index(0, RunningAppsTable::appColumn));
    const QPoint rowAt = pane.table()->viewport()->mapTo(&pane, row.topLeft());
    const std::set<int> name =
        inkColumns(shown, left, right, {rowAt.y() + 2, rowAt.y() + row.height() - 2});
    const std::set<int> title = inkColumns(shown, left, right, band);
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(title.empty());
    EXPECT_NEAR(*title.begin(), *name.begin(), 1);
    const QPoint figures = pane.summary()->mapTo(&pane, QPoint(0, 0));
    EXPECT_NEAR(*title.begin(), figures.x(), 2);
}

// An application shows the icon its desktop entry names, in the table and in the menu-bar block.
TEST_F(RunningScreenTest, AnApplicationShowsTheIconItsEntryNames) {
    const ferrow::testsupport::TempDir data;
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.dataDirs = {data.path()};
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));
    const std::string icon = "brimvale-test-player-" + std::to_string(::getpid());
    testsupport::writeIconTheme(data.path());
    ASSERT_TRUE(testsupport::writeThemeIcon(data.path(), icon, Qt::red));
    const std::string entry = data / "applications/org.example.Player.desktop";
    ferrow::testsupport::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Player\n"
                                          "Exec=player\nIcon=" +
                                              icon + "\n");
    ferrow::RunningAppStat player = app(3, "Player", 300, "org.example.Player");
    player.bundleURL = entry;
    setApps({player});

    RunningAppsPane pane(monitor());
    testsupport::prepare(pane, {760, 520});
    ASSERT_TRUE(waitUntil([&] { return pane.rows()->rowCount() == 1; }));
    ASSERT_TRUE(testsupport::waitFor(AppIcons::lookUpEntry(entry))); // looked for on a worker
    const QImage table = pane.table()->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < table.height(); ++y) {
        for (int x = 0; x < table.width(); ++x) {
            red += table.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        }
    }
    EXPECT_GE(red, 20 * 20 / 2); // the 20-pixel icon, whatever its exact place

    MenuBarRunningApps block(monitor());
    testsupport::prepare(block, {320, 300});
    ASSERT_TRUE(waitUntil([&] { return block.appRows().size() == 1; }));
    AppIcon* shown = block.findChild<AppIcon*>();
    ASSERT_NE(shown, nullptr);
    const QImage drawn = shown->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
}

} // namespace
} // namespace brimvale

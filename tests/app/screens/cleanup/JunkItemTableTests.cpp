// The item table over a real scan: sorting by each column keeps the check marks with their items,
// and the cells show what the Part of the table names.
#include "WidgetProbe.h"

#include "cleanup/JunkItemTable.h"
#include "cleanup/JunkItemTableModel.h"
#include "common/CheckTableView.h"
#include "models/Prefs.h"
#include "models/modules/CleanupModel.h"

#include "app/support/JunkFixture.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"
#include "platform/Environment.h"
#include "platform/desktop/DesktopServices.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace brimvale {
namespace {

using namespace testsupport;

// The members start in declaration order: the prefs come out of the temporary settings before the
// model is built over them. Moving `model` above `prefs` would hand CleanupModel an unset pointer.
struct TableFixture {
    FixtureHome home;
    TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();
    CleanupModel model{EngineServices::standard(), *prefs};
};

// The names are read through itemAtRow in the table's current row order, so a sort shows up as a
// reordered list.
std::vector<std::string> shownNames(const JunkItemTableModel& model) {
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names.push_back(model.itemAtRow(row).name);
    }
    return names;
}

// The paths whose box shows checked, in table order, and the same from the model's set.
std::pair<std::vector<std::string>, std::vector<std::string>> marks(const JunkItemTableModel& table,
                                                                    const CleanupModel& model) {
    std::vector<std::string> shown;
    std::vector<std::string> expected;
    // Both lists are gathered in table order: one from the check state of column 0 and one from
    // the model's selected set. Equal lists mean every box shown agrees with the model, whatever
    // the current sort.
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::string& path = table.itemAtRow(row).url;
        if (table.data(table.index(row, 0), Qt::CheckStateRole).value<Qt::CheckState>() ==
            Qt::Checked) {
            shown.push_back(path);
        }
        if (model.selected().contains(path)) {
            expected.push_back(path);
        }
    }
    return {shown, expected};
}

TEST(JunkItemTable, EachColumnSortsOrRefusesAndMarksStayWithTheirItems) {
    TableFixture fixture;
    // Names sort like words with numbers; sizes differ from the name order.
    oldCache(fixture.home, "cache10", 3'000'000);
    // By size the order is Cache3 (6 MB), cache1 (4 MB), cache10 (3 MB), cache2 (2 MB), which is
    // not the name order.
    oldCache(fixture.home, "cache2", 2'000'000);
    oldCache(fixture.home, "Cache3", 6'000'000);
    oldCache(fixture.home, "cache1", 4'000'000);
    // The scan has to finish before the table is built. All four caches are expected under a
    // single result, whose items the table then lists.
    ASSERT_TRUE(waitFor(fixture.model.scan()));
    ASSERT_EQ(fixture.model.results().size(), 1U);
    JunkItemTable table(fixture.model,
                        fixture.model.itemsOf(fixture.model.results().front().rule.id));
    prepare(table, {760, 400});
    const JunkItemTableModel& rows = *table.model();
    CheckTableView& view = *table.view();
    ASSERT_EQ(rows.rowCount(), 4);

    // Uncheck the largest item with its box.
    const std::string unchecked = rows.itemAtRow(0).url;
    // Rows start largest first, so row 0 is Cache3. Clicking the centre of its check cell must
    // clear it from the model's selected set, not just from the view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(rows.index(0, 0)).center());
    ASSERT_FALSE(fixture.model.selected().contains(unchecked));

    // Largest first to start with.
    ASSERT_EQ(shownNames(rows),
              (std::vector<std::string>{"Cache3", "cache1", "cache10", "cache2"}));
    // Digits compare by value and case is ignored, so cache10 follows Cache3 (10 > 3) and Cache3
    // sits between cache2 and cache10.
    const std::vector<std::string> byName{"cache1", "cache2", "Cache3", "cache10"};
    const std::vector<std::string> byNameReversed(byName.rbegin(), byName.rend());
    const std::vector<std::string> bySizeAscending{"cache2", "cache10", "cache1", "Cache3"};

    struct Step {
        int column;
        std::vector<std::string> order;
    };
    // The steps run in order, and each expects what one header click leaves behind. The second
    // click on name reverses the first. Clicking modified or safety keeps the reversed name order.
    // The first click on size sorts ascending.
    const std::vector<Step> steps = {
        {JunkItemTableModel::name, byName},
        {JunkItemTableModel::name, byNameReversed},
        {JunkItemTableModel::modified, byNameReversed}, // not sortable
        {JunkItemTableModel::safety, byNameReversed},   // not sortable
        {JunkItemTableModel::size, bySizeAscending},
    };
    const QHeaderView* header = view.horizontalHeader();
    for (const Step& step : steps) {
        // The click lands 20 pixels inside the section and halfway down the header, so it hits the
        // intended column's section.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            {header->sectionViewportPosition(step.column) + 20, header->height() / 2});
        // The column is streamed into the message so a failure names the step that broke.
        EXPECT_EQ(shownNames(rows), step.order) << "column " << step.column;
        const auto [shown, expected] = marks(rows, fixture.model);
        EXPECT_EQ(shown, expected);
        // Three of the four items stay checked after the first click. The count must hold at every
        // step, so no sort may drop or duplicate a mark.
        EXPECT_EQ(shown.size(), 3U);
    }
    // After the ascending size sort, the unchecked 6 MB item is last, at row 3.
    EXPECT_EQ(rows.itemAtRow(3).url, unchecked);
}

TEST(JunkItemTable, CellsContextMenuAndReturn) {
    TableFixture fixture;
    const std::string cache = oldCache(fixture.home, "com.some.app", 2'000'000);
    ASSERT_TRUE(waitFor(fixture.model.scan()));
    auto items = fixture.model.results().front().items;
    // The second item copies the first, with a changed path and no modified time, so one row has a
    // date and one does not.
    auto undated = items.front();
    undated.url += "-undated";
    undated.modified.reset();
    items.push_back(undated);
    JunkItemTable table(fixture.model,
                        std::make_shared<const std::vector<ferrow::JunkItem>>(std::move(items)));
    prepare(table, {760, 300});
    const JunkItemTableModel& rows = *table.model();
    // Both rows have the same size, so their order is not fixed. The dated row is found by its
    // path, and `1 - dated` is the other row.
    const int dated = rows.itemAtRow(0).url == cache ? 0 : 1;
    EXPECT_EQ(rows.data(rows.index(1 - dated, JunkItemTableModel::modified), Qt::DisplayRole),
              QStringLiteral("\u2014"));
    EXPECT_EQ(rows.data(rows.index(dated, JunkItemTableModel::modified), Qt::DisplayRole),
              QStringLiteral("2 days ago"));
    EXPECT_EQ(rows.data(rows.index(dated, JunkItemTableModel::name), Qt::ToolTipRole),
              QStringLiteral("~/Library/Caches/com.some.app"));
    EXPECT_EQ(rows.data(rows.index(dated, JunkItemTableModel::size), Qt::DisplayRole),
              QStringLiteral("2 MB"));

    std::vector<std::string> revealed;
    // Each reveal appends its path here, so the test can count calls and check which item was
    // shown.
    table.setReveal([&](const std::string& path) { revealed.push_back(path); });
    // An empty list of rows yields a menu with no actions.
    std::unique_ptr<QMenu> none(table.contextMenu({}));
    EXPECT_TRUE(none->isEmpty());
    // contextMenu takes source rows, so the view row is mapped through sourceRow first.
    std::unique_ptr<QMenu> menu(table.contextMenu({rows.sourceRow(dated)}));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show in Folder"));
    menu->actions().front()->trigger();
    EXPECT_EQ(revealed, std::vector<std::string>{cache});

    // Each row's box is named by the item and its size; Return on the current row shows it.
    EXPECT_EQ(rows.data(rows.index(dated, JunkItemTableModel::check), Qt::AccessibleTextRole),
              QStringLiteral("Select com.some.app, 2 MB"));
    // The window is made active and the view focused so the key clicks reach it. Pressing Down
    // `dated` times (0 or 1) moves from row 0 to the dated row.
    QApplication::setActiveWindow(&table);
    table.view()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < dated; ++i) {
        QTest::keyClick(table.view(), Qt::Key_Down);
    }
    QTest::keyClick(table.view(), Qt::Key_Return);
    // Return reveals the same file a second time, after the menu's reveal.
    EXPECT_EQ(revealed, (std::vector<std::string>{cache, cache}));
}

// A list long enough to be keyed in several runs sorts by name as one: numbers by value, case
// ignored, in both directions.
// Where nothing can show a file in its folder (no opener, no file manager on the bus), Show in
// Folder is unavailable and says why.
TEST(JunkItemTable, ShowInFolderSaysWhyItIsUnavailable) {
    TableFixture fixture;
    oldCache(fixture.home, "com.some.app", 2'000'000);
    ASSERT_TRUE(waitFor(fixture.model.scan()));
    JunkItemTable table(fixture.model, std::make_shared<const std::vector<ferrow::JunkItem>>(
                                           fixture.model.results().front().items));
    ferrow::testsupport::TempDir scratch;
    // The current environment is copied and changed: the opener command points into the scratch
    // directory and the session bus is a private one. ScopedEnvironment applies it for the rest of
    // the test, so the menu built below sees it.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.commands["xdg-open"] = scratch / "bin/xdg-open";
    ferrow::testsupport::PrivateBus session;
    environment.sessionBusAddress = session.address().toStdString();
    const ferrow::platform::ScopedEnvironment scope(environment);

    std::unique_ptr<QMenu> menu(table.contextMenu({0}));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    EXPECT_EQ(menu->actions().front()->toolTip(),
              QString::fromUtf8(ferrow::platform::serviceReason::fileManager));
    EXPECT_TRUE(menu->toolTipsVisible());
}

TEST(JunkItemTable, ALongListSortsByNameAsOneList) {
    TableFixture fixture;
    // The count is odd, so n runs 0..60000 and n/2 gives each of 0..29999 twice and 30000 once
    // (from n = 60000).
    constexpr int count = 60'001;
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    // A fixed seed keeps the shuffled input the same on every run.
    std::ranges::shuffle(numbers, std::mt19937(3));
    auto items = std::make_shared<std::vector<ferrow::JunkItem>>();
    for (const int n : numbers) {
        // Each number twice, once capitalised: the two compare equal.
        ferrow::JunkItem item;
        // Even n gives "file-" and odd n gives "File-", so 2k and 2k+1 share the number k in
        // different case.
        item.name = (n % 2 == 0 ? "file-" : "File-") + std::to_string(n / 2);
        item.url = "/made/up/" + std::to_string(n);
        item.size = n;
        items->push_back(std::move(item));
    }
    // The model is sorted directly, with no table widget around it.
    JunkItemTableModel model(fixture.model, items);
    const auto numberAt = [&model](int row) {
        // substr(5) skips the five characters of "file-" or "File-" before parsing the number.
        return std::stoi(model.itemAtRow(row).name.substr(5));
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        model.sort(JunkItemTableModel::name, order);
        ASSERT_EQ(model.rowCount(), count);
        // Mismatches are counted rather than asserted row by row, so a failure gives one
        // expectation per order instead of thousands.
        int wrong = 0;
        for (int row = 0; row < count; ++row) {
            // Ascending, rows 0 and 1 hold 0 and row 60000 holds 30000. Descending, row 0 holds
            // 30000 and rows 1 and 2 both hold (60000 - 1) / 2 = 29999.
            const int expected = order == Qt::AscendingOrder ? row / 2 : (count - 1 - row) / 2;
            wrong += numberAt(row) == expected ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "order " << order;
    }
}

} // namespace
} // namespace brimvale

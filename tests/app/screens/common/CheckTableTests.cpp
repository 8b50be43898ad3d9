// The shared check table: sorting by the columns that allow it, check marks kept by identity,
// clicks on the boxes and headings, the rows from the keyboard and what a screen reader hears of
// them; the moves of a list's current row; and the tri-state box.
#include "FocusProbe.h"
#include "WidgetProbe.h"

#include "common/CheckMark.h"
#include "common/CheckTableModel.h"
#include "common/CheckTableView.h"
#include "common/RowKeys.h"
#include "common/TriStateBox.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace brimvale {
namespace {

using testsupport::grab;
using testsupport::pixelAt;
using testsupport::prepare;

struct Row {
    QString id;
    QString name;
    int size;
};

// Rows kept by the test, check marks in a set of ids as the module models keep them.
class RowsModel final : public CheckTableModel {
public:
    std::vector<Row> rows;
    std::set<QString> checked;

    explicit RowsModel(std::vector<Row> initial)
        : CheckTableModel({{QString(), 22, 22, false},
                           {QStringLiteral("Name"), 200, 100, true, true},
                           {QStringLiteral("Kind"), 80, 60, false},
                           {QStringLiteral("Size"), 80, 60, true}}),
          rows(std::move(initial)) {
        setInitialSort(3, Qt::DescendingOrder);
        resetRows();
    }
    void replace(std::vector<Row> next) {
        rows = std::move(next);
        resetRows();
    }
    void setMarks(std::set<QString> marks) {
        checked = std::move(marks);
        checksChanged();
    }
    // The ids in table order, and the ids whose box shows checked, in table order.
    QStringList shownIds() const {
        QStringList ids;
        for (int row = 0; row < rowCount(); ++row) {
            ids.push_back(rows[static_cast<std::size_t>(sourceRow(row))].id);
        }
        return ids;
    }
    QStringList shownChecked() const {
        QStringList ids;
        for (int row = 0; row < rowCount(); ++row) {
            if (data(index(row, checkColumn), Qt::CheckStateRole).value<Qt::CheckState>() ==
                Qt::Checked) {
                ids.push_back(rows[static_cast<std::size_t>(sourceRow(row))].id);
            }
        }
        return ids;
    }

protected:
    int sourceCount() const override { return static_cast<int>(rows.size()); }
    bool isChecked(int source) const override {
        return checked.contains(rows[static_cast<std::size_t>(source)].id);
    }
    void setChecked(int source, bool on) override {
        const QString& id = rows[static_cast<std::size_t>(source)].id;
        if (on) {
            checked.insert(id);
        } else {
            checked.erase(id);
        }
        checksChanged();
    }
    bool lessThan(int column, int a, int b) const override {
        const Row& left = rows[static_cast<std::size_t>(a)];
        const Row& right = rows[static_cast<std::size_t>(b)];
        return column == 1 ? left.name < right.name : left.size < right.size;
    }
    QVariant cellData(int column, int source, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        const Row& row = rows[static_cast<std::size_t>(source)];
        return column == 1 ? QVariant(row.name) : QVariant(row.size);
    }
};

std::vector<Row> sample() {
    return {{"a", "delta", 30}, {"b", "alpha", 10}, {"c", "charlie", 30}, {"d", "bravo", 20}};
}

QPoint headingCenter(const CheckTableView& view, int section) {
    const QHeaderView* header = view.horizontalHeader();
    return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
            header->height() / 2};
}

TEST(CheckTable, HeadingsSortTheirColumnsAndMarksStayWithTheirRows) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    prepare(view, {500, 300});
    model->setMarks({"a", "d"});
    // Largest first to start with; equal sizes keep their order.
    EXPECT_EQ(model->shownIds(), (QStringList{"a", "c", "d", "b"}));

    struct Step {
        int section;
        QStringList order;
    };
    const std::vector<Step> steps = {
        {1, {"b", "d", "c", "a"}}, // a new column starts ascending
        {1, {"a", "c", "d", "b"}}, // the same one again reverses
        {2, {"a", "c", "d", "b"}}, // "Kind" does not sort: nothing moves
        {3, {"b", "d", "a", "c"}}, // "Size" ascending
    };
    for (const Step& step : steps) {
        QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          headingCenter(view, step.section));
        EXPECT_EQ(model->shownIds(), step.order) << "section " << step.section;
        QStringList marked;
        for (const QString& id : step.order) {
            if (id == "a" || id == "d") {
                marked.push_back(id);
            }
        }
        EXPECT_EQ(model->shownChecked(), marked);
    }
    // The refused heading left the indicator on the column that sorts.
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), 3);
    EXPECT_EQ(model->sortColumn(), 3);
}

TEST(CheckTable, ClickingABoxChecksThatRowsIdentityAndNewRowsKeepTheOrder) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    prepare(view, {500, 300});
    const QRect cell = view.visualRect(model->index(1, CheckTableModel::checkColumn));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(model->checked, std::set<QString>{"c"});
    // A click beside the boxes checks nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model->index(1, 1)).center());
    EXPECT_EQ(model->checked, std::set<QString>{"c"});

    // New rows come in sorted the current way, with the marks of their ids.
    model->replace({{"e", "echo", 5}, {"c", "charlie", 1}, {"f", "foxtrot", 50}});
    EXPECT_EQ(model->shownIds(), (QStringList{"f", "e", "c"}));
    EXPECT_EQ(model->shownChecked(), QStringList{"c"});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model->index(2, 0)).center());
    EXPECT_TRUE(model->checked.empty());
}

TEST(CheckTable, BoxesPaintTheirStates) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    model->setMarks({"a"});
    prepare(view, {500, 300});
    const QImage image = grab(view);
    // A checked box is filled in the theme; an unchecked one is an outline with an empty middle.
    const QRectF checkedBox = CheckTableView::checkBoxRect(
        view.visualRect(model->index(0, 0)).translated(view.viewport()->pos()));
    const QRectF emptyBox = CheckTableView::checkBoxRect(
        view.visualRect(model->index(1, 0)).translated(view.viewport()->pos()));
    const QColor inChecked = pixelAt(image, checkedBox.topLeft() + QPointF(3, 8));
    const QColor inEmpty = pixelAt(image, emptyBox.center());
    const QColor start = ThemeScope::fallback().start.resolve();
    EXPECT_LT(testsupport::colorDistance(inChecked, start), 90);
    EXPECT_GT(testsupport::colorDistance(inEmpty, start), 90);
}

// The table on screen in an active window, with the keyboard focus.
void focusTable(CheckTableView& view) {
    prepare(view, {500, 300});
    QApplication::setActiveWindow(&view);
    view.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

TEST(CheckTableKeys, TheCurrentRowMovesChecksOpensAndAsksForItsMenu) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    focusTable(view);
    ASSERT_TRUE(view.hasFocus());
    const QSignalSpy opened(&view, &CheckTableView::openRequested);
    const QSignalSpy menus(&view, &CheckTableView::contextMenuRequested);
    // Shown largest first: a, c, d, b. Tab put the current row on the first.
    ASSERT_EQ(model->shownIds(), (QStringList{"a", "c", "d", "b"}));
    const auto currentId = [&] { return model->rows[view.currentSourceRow()].id; };
    EXPECT_EQ(currentId(), "a");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString current;
        std::set<QString> checked;
    };
    const std::vector<Step> steps{
        {Qt::Key_Down, {}, "c", {}},
        {Qt::Key_Space, {}, "c", {"c"}},
        {Qt::Key_Right, {}, "c", {"c"}}, // sideways keeps the row
        {Qt::Key_End, {}, "b", {"c"}},
        {Qt::Key_Down, {}, "b", {"c"}}, // the last row stays put
        {Qt::Key_Space, {}, "b", {"b", "c"}},
        {Qt::Key_Home, {}, "a", {"b", "c"}},
        {Qt::Key_Up, {}, "a", {"b", "c"}},
        {Qt::Key_PageDown, {}, "b", {"b", "c"}},               // more than the rows left: the last
        {Qt::Key_Space, Qt::ControlModifier, "b", {"b", "c"}}, // not a plain Space
        {Qt::Key_Space, {}, "b", {"c"}},
        {Qt::Key_Up, {}, "d", {"c"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QTest::keyClick(&view, steps[i].key, steps[i].modifiers);
        EXPECT_EQ(currentId(), steps[i].current) << "step " << i;
        EXPECT_EQ(model->checked, steps[i].checked) << "step " << i;
    }
    EXPECT_TRUE(opened.isEmpty());

    // Return asks to open the current row; the Menu key and Shift+F10 ask for its menu, under it.
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).at(0).toInt(), view.currentSourceRow());
    QTest::keyClick(&view, Qt::Key_Menu);
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_F10); // F10 alone is no menu key
    ASSERT_EQ(menus.size(), 2);
    for (const auto& menu : menus) {
        EXPECT_EQ(menu.at(0).value<QList<int>>(), QList<int>{view.currentSourceRow()});
        const QRect row = view.visualRect(model->index(model->rowOfSource(view.currentSourceRow()),
                                                       CheckTableModel::checkColumn));
        const QPoint at = view.viewport()->mapFromGlobal(menu.at(1).toPoint());
        EXPECT_NEAR(at.y(), row.bottom(), 1);
    }
}

TEST(CheckTableKeys, TheTableIsOneTabStop) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* view = new CheckTableView(new RowsModel(sample()), 28);
    auto* after = new QPushButton(QStringLiteral("After"));
    column->addWidget(before);
    column->addWidget(view);
    column->addWidget(after);
    prepare(window, {500, 400});
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::TabFocusReason);
    // Tab comes into the table on its first row, then leaves it rather than walking its cells.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(view->hasFocus());
}

TEST(CheckTableKeys, ADoubleClickBesideTheBoxOpensAndAClickMakesTheRowCurrent) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    prepare(view, {500, 300});
    const QSignalSpy opened(&view, &CheckTableView::openRequested);
    // Rows a, c, d, b: a click on the name of the third row makes its box current.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model->index(2, 1)).center());
    EXPECT_EQ(view.currentIndex(), model->index(2, CheckTableModel::checkColumn));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       view.visualRect(model->index(2, 1)).center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(model->rows[opened.at(0).at(0).toInt()].id, "d");
}

TEST(CheckTableKeys, TheFocusedTableRingsItsCurrentRow) {
    auto* model = new RowsModel(sample());
    CheckTableView view(model, 28);
    prepare(view, {500, 300});
    // The ring runs along the row, both long sides at least.
    EXPECT_GE(testsupport::accentPixelsAddedByFocus(view, view), 2 * 400);
    const QImage image = grab(view);
    const QRect row = view.visualRect(model->index(0, 0)).translated(view.viewport()->pos());
    const QColor accent = testsupport::accentOf(view);
    EXPECT_LE(testsupport::colorDistance(pixelAt(image, QPointF(250, row.top() + 1.5)), accent), 6);
    EXPECT_GT(testsupport::colorDistance(pixelAt(image, QPointF(250, row.bottom() + 14)), accent),
              6);

    // An empty table rings its whole area, so the focus is never lost from sight.
    auto* empty = new RowsModel({});
    CheckTableView none(empty, 28);
    prepare(none, {500, 300});
    EXPECT_GE(testsupport::accentPixelsAddedByFocus(none, none), 2 * 400);
}

// What a screen reader asks the table when the focus moves: its focused child, the current row's
// box, named after the row and telling its check.
TEST(CheckTableKeys, TheFocusedChildIsTheCurrentRowsBoxWithItsCheck) {
    auto* model = new RowsModel(sample());
    model->setMarks({"c"});
    CheckTableView view(model, 28);
    focusTable(view);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(table, nullptr);
    const auto focused = [table] { return table->focusChild(); };
    ASSERT_NE(focused(), nullptr);
    // By default a row is named by its first column after the box.
    EXPECT_EQ(focused()->text(QAccessible::Name), "Select delta");
    EXPECT_TRUE(focused()->state().checkable);
    EXPECT_FALSE(focused()->state().checked);
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->text(QAccessible::Name), "Select charlie");
    EXPECT_TRUE(focused()->state().checked);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(focused()->state().checked);
    // A click on another cell of a row leaves its box the focused child.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model->index(3, 2)).center());
    EXPECT_EQ(focused()->text(QAccessible::Name), "Select alpha");
}

TEST(CheckTableKeys, ColumnsThatNameRowsMakeTheBoxName) {
    class Named final : public CheckTableModel {
    public:
        Named()
            : CheckTableModel({{QString(), 22, 22},
                               {QStringLiteral("Name"), 200, 100, false, true,
                                Qt::AlignLeft | Qt::AlignVCenter, true},
                               {QStringLiteral("Kind"), 80, 60},
                               {QStringLiteral("Size"), 80, 60, false, false,
                                Qt::AlignRight | Qt::AlignVCenter, true}}) {
            resetRows();
        }

    protected:
        int sourceCount() const override { return 1; }
        bool isChecked(int) const override { return false; }
        void setChecked(int, bool) override {}
        bool lessThan(int, int, int) const override { return false; }
        QVariant cellData(int column, int, int role) const override {
            if (role != Qt::DisplayRole) {
                return {};
            }
            const QStringList texts{{}, "report.pdf", "Document", "12 MB"};
            return texts.at(column);
        }
    } model;
    EXPECT_EQ(model.rowName(0), "report.pdf, 12 MB");
    EXPECT_EQ(model.index(0, 0).data(Qt::AccessibleTextRole).toString(),
              "Select report.pdf, 12 MB");
}

TEST(RowKeys, MovesKeepToTheRowsAndPassOverHeadings) {
    using rowKeys::Move;
    // Rows 0 and 3 are headings in a list of six.
    const auto files = [](int row) { return row != 0 && row != 3; };
    struct Case {
        Move move;
        int current;
        int pageRows;
        bool headings;
        int expected;
    };
    const std::vector<Case> cases{
        {Move::down, -1, 3, false, 0},    {Move::down, -1, 3, true, 1},
        {Move::down, 1, 3, false, 2},     {Move::down, 2, 3, true, 4}, // over the heading
        {Move::down, 5, 3, false, 5},     {Move::up, 4, 3, true, 2},
        {Move::up, 1, 3, true, 1}, // the heading above is no place: back to the file
        {Move::up, 0, 3, false, 0},       {Move::up, -1, 3, false, 0},
        {Move::pageDown, 1, 3, false, 4}, {Move::pageDown, 4, 3, false, 5},
        {Move::pageDown, 0, 3, true, 4}, // lands on the heading: the file after it
        {Move::pageUp, 5, 3, false, 2},   {Move::pageUp, 2, 3, true, 1},
        {Move::home, 4, 3, true, 1},      {Move::end, 1, 3, false, 5},
        {Move::stay, 2, 3, false, 2},     {Move::stay, -1, 3, true, 1},
        {Move::down, 2, 0, false, 3}, // a view too small for a page still moves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowKeys::movedRow(c.move, c.current, 6, c.pageRows,
                                    c.headings ? std::function<bool(int)>(files) : nullptr),
                  c.expected)
            << static_cast<int>(c.move) << " from " << c.current << (c.headings ? " headings" : "");
    }
    EXPECT_EQ(rowKeys::movedRow(Move::down, -1, 0, 3), -1);
    EXPECT_EQ(rowKeys::movedRow(Move::down, 0, 2, 3, [](int) { return false; }), -1);
}

TEST(RowKeys, KeysAskForWhatTheirRowsDo) {
    using rowKeys::Request;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Request request;
    };
    const std::vector<Case> cases{
        {Qt::Key_Space, Qt::NoModifier, Request::toggle},
        {Qt::Key_Space, Qt::ShiftModifier, Request::none},
        {Qt::Key_Return, Qt::NoModifier, Request::open},
        {Qt::Key_Enter, Qt::KeypadModifier, Request::open},
        {Qt::Key_Return, Qt::ControlModifier, Request::none},
        {Qt::Key_Menu, Qt::NoModifier, Request::menu},
        {Qt::Key_F10, Qt::ShiftModifier, Request::menu},
        {Qt::Key_F10, Qt::NoModifier, Request::none},
        {Qt::Key_Down, Qt::NoModifier, Request::none},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(rowKeys::requestOf(event), c.request) << c.key << " " << c.modifiers.toInt();
    }
}

TEST(TriStateBox, ShowsEachStateAndOnlyReportsPresses) {
    EXPECT_STREQ(CheckMark::symbolFor(true), "checkmark.square.fill");
    EXPECT_STREQ(CheckMark::symbolFor(false), "square");
    EXPECT_STREQ(CheckMark::symbolFor(std::nullopt), "minus.square.fill");

    TriStateBox box;
    prepare(box);
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    box.setState(std::nullopt);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(box.state(), std::nullopt); // the owner decides the new state
    // Checked and mixed fill the middle; unchecked leaves it empty.
    const QPointF middle(box.width() / 2.0, box.height() / 2.0);
    box.setState(false);
    const QColor empty = pixelAt(grab(box), middle);
    box.setState(true);
    const QColor full = pixelAt(grab(box), QPointF(3.5, middle.y()));
    const QColor start = ThemeScope::fallback().start.resolve();
    EXPECT_GT(testsupport::colorDistance(empty, start), 90);
    EXPECT_LT(testsupport::colorDistance(full, start), 90);
}

// The bus reads a group box as a check box in the state it shows, and its toggle action is a
// press the owner decides on. (Off screen there is no accessibility bridge, so the change events
// themselves are not heard here.)
TEST(TriStateBox, ReadsItsStateOnTheBusAndTogglesAsAPress) {
    TriStateBox box;
    box.setAccessibleName(QStringLiteral("Select App caches, 46 MB"));
    prepare(box);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::CheckBox);
    EXPECT_EQ(node->text(QAccessible::Name), "Select App caches, 46 MB");
    struct Case {
        std::optional<bool> state;
        bool checked;
        bool mixed;
    };
    for (const Case& c :
         {Case{true, true, false}, Case{std::nullopt, false, true}, Case{false, false, false}}) {
        box.setState(c.state);
        EXPECT_TRUE(node->state().checkable);
        EXPECT_EQ(node->state().checked, c.checked);
        EXPECT_EQ(node->state().checkStateMixed, c.mixed);
    }

    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    ASSERT_NE(node->actionInterface(), nullptr);
    node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(box.state(), false); // the owner decides
}

} // namespace
} // namespace brimvale

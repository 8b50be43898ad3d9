// The shared check table: sorting by the columns that allow it, check marks kept by identity,
// clicks on the boxes and headings; and the tri-state box.
#include "WidgetProbe.h"

#include "common/CheckMark.h"
#include "common/CheckTableModel.h"
#include "common/CheckTableView.h"
#include "common/TriStateBox.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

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

} // namespace
} // namespace brimvale

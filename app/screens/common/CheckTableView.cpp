/*
 * Draws and drives a table over a CheckTableModel. A nested delegate paints the check column with
 * CheckMark, paints other cells through the owner's cell painter or as plain text, and toggles a
 * row on a left-button release inside the check cell. The constructor fixes row heights, sizes
 * header sections from the model's column specs, and routes heading clicks to the model's sort,
 * putting the indicator back for columns that do not sort. View rows pass through sourceRow before
 * any signal leaves, so contextMenuRequested and openRequested carry source rows. Keys go through
 * rowKeys first, and the current index is always moved onto the check column.
 */
#include "common/CheckTableView.h"

#include "common/CheckMark.h"
#include "common/CheckTableModel.h"
#include "common/ItemViews.h"
#include "common/RowKeys.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brimvale {
namespace {

// Side in pixels of the square check box, which checkBoxRect centres in its cell.
constexpr qreal checkBoxSide = 16;

} // namespace

// As a nested class it reads the view's private model_ and cellPainter_ directly.
class CheckTableView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(CheckTableView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Saved and restored so that the font, pen and antialiasing set for this cell do not carry
        // over to the next cell painted.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.column() == CheckTableModel::checkColumn) {
            const bool checked =
                index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            CheckMark::paint(*painter, checkBoxRect(option.rect), checked, view_);
        } else if (view_->cellPainter_) {
            // The view row is mapped through sourceRow, so the owner's painter gets the row in its
            // own numbering whatever order the model shows.
            view_->cellPainter_(*painter, option, index.column(),
                                view_->model_->sourceRow(index.row()));
        } else {
            painter->setFont(option.font);
            painter->setPen(TextView::inheritedColor(view_));
            const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            // The 4 pixel inset on each side keeps plain text off the cell edges; the alignment
            // comes from the model's TextAlignmentRole.
            painter->drawText(option.rect.adjusted(4, 0, -4, 0), static_cast<int>(alignment),
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

    // Only a left-button release inside the check cell is consumed (true); every other event
    // returns false and goes on to the view's normal handling, so presses, double clicks and
    // current-row moves still work.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != CheckTableModel::checkColumn ||
            event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton ||
            !option.rect.contains(mouse->position().toPoint())) {
            return false;
        }
        (void)model;
        // Toggles by view row through the view's CheckTableModel.
        view_->model_->toggle(index.row());
        return true;
    }

private:
    CheckTableView* view_;
};

CheckTableView::CheckTableView(CheckTableModel* model, int rowHeight, QWidget* parent)
    : RowFocusView(parent), model_(model) {
    // Rows are sized before there are any: set later, the size is applied row by row.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // Parented to the view, the model is deleted with it.
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table: the arrows move inside it.
    setTabKeyNavigation(false);
    // With no edit triggers, a click on the box reaches the model only through the delegate's
    // editorEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    clearViewBackground(this);

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(16);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto& columns = model_->columns();
    // Each column spec picks its section mode: a stretching column takes the spare width, a column
    // whose minimum is at least its width is fixed (width 24, minimum 24), and any other can be
    // dragged.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = static_cast<int>(i);
        const auto& column = columns[i];
        header->resizeSection(section, column.width);
        if (column.stretches) {
            header->setSectionResizeMode(section, QHeaderView::Stretch);
        } else if (column.minimumWidth >= column.width) {
            header->setSectionResizeMode(section, QHeaderView::Fixed);
        } else {
            header->setSectionResizeMode(section, QHeaderView::Interactive);
        }
    }
    // Starts the arrow where the model is already sorted.
    header->setSortIndicator(model_->sortColumn(), model_->sortOrder());
    // A click on a heading flips the indicator (a new column starts ascending); columns that do
    // not sort put the indicator back where it was.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this, header](int section, Qt::SortOrder order) {
                const auto& all = model_->columns();
                if (section < 0 || section >= static_cast<int>(all.size()) ||
                    !all[static_cast<std::size_t>(section)].sortable) {
                    // Blocked so that the restore does not fire sortIndicatorChanged again and
                    // re-enter this handler; the update then repaints the restored arrow.
                    const QSignalBlocker blocker(header);
                    header->setSortIndicator(model_->sortColumn(), model_->sortOrder());
                    header->viewport()->update();
                    return;
                }
                model_->sort(section, order);
            });
    // Keeps sections at their minimum widths while the user drags them.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int section, int, int size) {
        const auto& all = model_->columns();
        if (section >= 0 && section < static_cast<int>(all.size())) {
            const int minimum = all[static_cast<std::size_t>(section)].minimumWidth;
            // Only draggable sections are pushed back: a minimum of 60 dragged to 40 is resized to
            // 60, and the sectionResized that follows passes this check.
            if (size < minimum && header->sectionResizeMode(section) == QHeaderView::Interactive) {
                header->resizeSection(section, minimum);
            }
        }
    });

    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates; a right click below the last row sends an empty
    // list.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QList<int> rows;
        const QModelIndex index = indexAt(pos);
        if (index.isValid()) {
            rows.push_back(model_->sourceRow(index.row()));
        }
        emit contextMenuRequested(rows, viewport()->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the box column does not open, since its release already toggled the
        // check.
        if (index.isValid() && index.column() != CheckTableModel::checkColumn) {
            emit openRequested(model_->sourceRow(index.row()));
        }
    });
}

int CheckTableView::currentSourceRow() const {
    const QModelIndex current = currentIndex();
    // Rows past rowCount count as none, so a current index left beyond the rows after they shrink
    // yields -1.
    return current.isValid() && current.row() < model_->rowCount()
               ? model_->sourceRow(current.row())
               : -1;
}

// Each of the three row requests is accepted even without a current row, so it never reaches
// QTableView; any other key falls through to the table, which calls moveCursor for the movement
// keys.
void CheckTableView::keyPressEvent(QKeyEvent* event) {
    const int source = currentSourceRow();
    switch (rowKeys::requestOf(*event)) {
    case rowKeys::Request::toggle:
        event->accept();
        if (source >= 0) {
            model_->toggle(currentIndex().row());
            // announceCheck reports the new check state of the current row to accessibility.
            rowKeys::announceCheck(*this, currentIndex());
        }
        return;
    case rowKeys::Request::open:
        event->accept();
        // Auto-repeat is ignored, so holding Return opens the row once.
        if (source >= 0 && !event->isAutoRepeat()) {
            emit openRequested(source);
        }
        return;
    case rowKeys::Request::menu:
        event->accept();
        requestRowMenu();
        return;
    case rowKeys::Request::none:
        break;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex CheckTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    // A page is the rows that fit in the viewport, at least one: a 300 pixel viewport over 24
    // pixel rows gives 12; the inner max keeps the division off zero.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const int row = rowKeys::movedRow(moveOf(action), current, model_->rowCount(), page);
    // A -1 from movedRow gives no index; any other row lands on its check column.
    return row < 0 ? QModelIndex() : model_->index(row, CheckTableModel::checkColumn);
}

void CheckTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The row is what is current: its box stands for it, whichever cell was clicked.
    if (current.isValid() && current.column() != CheckTableModel::checkColumn) {
        // Moving the current index here calls currentChanged again with the check column, and that
        // call reaches the base class; the return skips the base for the passing cell.
        selectionModel()->setCurrentIndex(
            model_->index(current.row(), CheckTableModel::checkColumn),
            QItemSelectionModel::NoUpdate);
        return;
    }
    RowFocusView::currentChanged(current, previous);
}

QRect CheckTableView::currentRowRect() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return {};
    }
    // The whole viewport width of the current row in viewport coordinates; empty when there is no
    // current row.
    return {0, rowViewportPosition(current.row()), viewport()->width(), rowHeight(current.row())};
}

void CheckTableView::requestRowMenu() {
    const int source = currentSourceRow();
    QList<int> rows;
    if (source >= 0) {
        rows.push_back(source);
    }
    // With no current row the list is empty, and the point is still taken from the empty row rect.
    emit contextMenuRequested(rows, rowKeys::menuPoint(*this, currentRowRect()));
}

QRectF CheckTableView::checkBoxRect(const QRect& cell) {
    // A cell at (0, 0) sized 40 by 24 has its centre at (20, 12), so the box is (12, 4) sized 16
    // by 16.
    const QPointF center = QRectF(cell).center();
    return {center.x() - checkBoxSide / 2, center.y() - checkBoxSide / 2, checkBoxSide,
            checkBoxSide};
}

} // namespace brimvale

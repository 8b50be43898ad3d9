/*
 * Shows the rows model as a table with a keyboard-driven current row and no selection. Just before
 * each model reset, the view keeps the process id of the current row. Just after the reset, it
 * makes the row with that id current again, so the current row follows its application through a
 * reorder. Cursor moves always land on the App cell, and the menu request passes on the current
 * row with a point for the menu.
 */
#include "screens/performance/RunningAppsView.h"

#include "screens/common/RowKeys.h"
#include "screens/performance/RunningAppsHeader.h"
#include "screens/performance/RunningAppsTable.h"

#include <QKeyEvent>

#include <algorithm>

namespace brimvale {

RunningAppsView::RunningAppsView(RunningAppsTable* rows, QWidget* parent)
    : RowFocusView(parent), rows_(rows) {
    // Titles drawn by the table itself (a style sheet's sort arrow would sit over a title aligned
    // to its side), in place before the rows, so that the header follows their resets first.
    setHorizontalHeader(new RunningAppsHeader(this));
    setModel(rows_);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table: the arrows move inside it.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(rows_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const int row = currentRow();
        // This reads the old rows, which setApps keeps in place until the reset has begun.
        keptApp_ = row >= 0 ? std::optional(rows_->rows()[static_cast<std::size_t>(row)].pid)
                            : std::nullopt;
    });
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        if (!keptApp_) {
            return;
        }
        const auto& apps = rows_->rows();
        const auto found = std::ranges::find_if(
            apps, [this](const ferrow::RunningAppStat& app) { return app.pid == *keptApp_; });
        keptApp_.reset();
        if (found != apps.end()) {
            const int row = static_cast<int>(found - apps.begin());
            // NoUpdate moves the current row without selecting anything. If the application is
            // gone from the new rows, no row is set here.
            selectionModel()->setCurrentIndex(rows_->index(row, RunningAppsTable::appColumn),
                                              QItemSelectionModel::NoUpdate);
        }
    });
}

int RunningAppsView::currentRow() const {
    const QModelIndex current = currentIndex();
    // An index left past the last row counts as none.
    return current.isValid() && current.row() < rows_->rowCount() ? current.row() : -1;
}

void RunningAppsView::keyPressEvent(QKeyEvent* event) {
    if (rowKeys::requestOf(*event) == rowKeys::Request::menu) {
        event->accept();
        requestRowMenu();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex RunningAppsView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    // Rows per page come from the viewport and the first row's height, with at least 1. A 300 px
    // viewport with 24 px rows pages by 12.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    const int row = rowKeys::movedRow(moveOf(action), currentRow(), rows_->rowCount(), page);
    // When movedRow gives -1, as with no rows, the result is an invalid index.
    return row < 0 ? QModelIndex() : rows_->index(row, RunningAppsTable::appColumn);
}

void RunningAppsView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The row is what is current: its application's cell stands for it.
    if (current.isValid() && current.column() != RunningAppsTable::appColumn) {
        // Setting the App cell calls this method again, and that call reaches RowFocusView.
        selectionModel()->setCurrentIndex(rows_->index(current.row(), RunningAppsTable::appColumn),
                                          QItemSelectionModel::NoUpdate);
        return;
    }
    RowFocusView::currentChanged(current, previous);
}

QRect RunningAppsView::currentRowRect() const {
    const int row = currentRow();
    if (row < 0) {
        return {};
    }
    // The rectangle spans the whole width of the viewport, across all columns.
    return {0, rowViewportPosition(row), viewport()->width(), rowHeight(row)};
}

void RunningAppsView::requestRowMenu() {
    emit menuRequested(currentRow(), rowKeys::menuPoint(*this, currentRowRect()));
}

} // namespace brimvale

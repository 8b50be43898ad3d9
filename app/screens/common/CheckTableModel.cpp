/*
 * Keeps order_, a permutation of the subclass's source rows, between the view and the subclass:
 * table row r shows source row order_[r]. Data, check and sort calls map table rows through order_
 * before asking the subclass. resetRows rebuilds and sorts the permutation. removeSourceRow,
 * appendSourceRows and keepSorted change it in place, with the matching model signals, so views
 * and persistent indexes follow the rows.
 */
#include "common/CheckTableModel.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace brimvale {

CheckTableModel::CheckTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int CheckTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int CheckTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant CheckTableModel::data(const QModelIndex& index, int role) const {
    // The row bound check keeps sourceRow's at() from throwing on an index that outlived a
    // removal.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int source = sourceRow(index.row());
    // The check column answers only check state and accessible text, so cellData is never asked
    // about column 0.
    if (index.column() == checkColumn) {
        if (role == Qt::CheckStateRole) {
            return isChecked(source) ? Qt::Checked : Qt::Unchecked;
        }
        if (role == Qt::AccessibleTextRole) {
            return tr("Select %1").arg(rowName(source));
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // Alignment always comes from the Column, so a subclass cannot set it per cell.
        return QVariant::fromValue(columns_.at(static_cast<std::size_t>(index.column())).alignment);
    }
    return cellData(index.column(), source, role);
}

bool CheckTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != checkColumn || role != Qt::CheckStateRole) {
        return false;
    }
    // Anything but Checked counts as unchecked, so a PartiallyChecked value clears the mark.
    setChecked(sourceRow(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Cells are enabled but neither selectable nor editable; only the check column can be checked
    // by the user.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == checkColumn) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant CheckTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const Column& column = columns_.at(static_cast<std::size_t>(section));
    if (role == Qt::DisplayRole) {
        return column.heading;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column.alignment);
    }
    return {};
}

void CheckTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount() ||
        !columns_.at(static_cast<std::size_t>(column)).sortable) {
        return;
    }
    // Before the sort, the source row behind each persistent index is recorded, because applySort
    // rebuilds order_ and the old table rows lose their meaning.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> sources;
    sources.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& index : persistent) {
        sources.push_back(sourceRow(index.row()));
    }
    sortColumn_ = column;
    sortOrder_ = order;
    // applySort starts again from source order rather than from the current view order, which is
    // why equal rows keep their source order.
    applySort();
    if (!persistent.isEmpty()) {
        // rowOf inverts the new order. If a persistent index was on row 0 showing source 2, and
        // order_ becomes [0,1,2], then rowOf[2] is 2 and the index moves to row 2.
        std::vector<int> rowOf(order_.size());
        for (std::size_t row = 0; row < order_.size(); ++row) {
            rowOf[static_cast<std::size_t>(order_[row])] = static_cast<int>(row);
        }
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (qsizetype i = 0; i < persistent.size(); ++i) {
            moved.push_back(
                index(rowOf[static_cast<std::size_t>(sources[static_cast<std::size_t>(i)])],
                      persistent.at(i).column()));
        }
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CheckTableModel::rowOfSource(int source) const {
    // A linear search, so each lookup costs time in proportion to the row count.
    const auto found = std::ranges::find(order_, source);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

void CheckTableModel::toggle(int row) {
    const int source = sourceRow(row);
    setChecked(source, !isChecked(source));
}

QString CheckTableModel::rowName(int source) const {
    QStringList parts;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        if (columns_[column].namesRow) {
            parts << cellData(static_cast<int>(column), source, Qt::DisplayRole).toString();
        }
    }
    // With no naming column, the first column after the check names the row; a table with only the
    // check column gives an empty name.
    if (parts.isEmpty() && columns_.size() > 1) {
        parts << cellData(checkColumn + 1, source, Qt::DisplayRole).toString();
    }
    return parts.join(QStringLiteral(", "));
}

void CheckTableModel::resetRows() {
    beginResetModel();
    // Between the reset signals the view reads nothing, so order_ can be resized and rebuilt
    // freely.
    order_.resize(static_cast<std::size_t>(sourceCount()));
    std::iota(order_.begin(), order_.end(), 0);
    applySort();
    endResetModel();
}

void CheckTableModel::checksChanged() {
    if (!order_.empty()) {
        // Only the check column is reported, over all rows. An empty table emits nothing, since
        // index(-1, …) would be invalid.
        emit dataChanged(index(0, checkColumn), index(rowCount() - 1, checkColumn),
                         {Qt::CheckStateRole});
    }
}

void CheckTableModel::removeSourceRow(int source, const std::function<void()>& drop) {
    const int row = rowOfSource(source);
    if (row < 0) {
        return;
    }
    // drop runs between the remove signals, so the view is told before the subclass's data
    // changes.
    beginRemoveRows({}, row, row);
    drop();
    order_.erase(order_.begin() + row);
    // Source indices above the dropped one shift down by one. Removing source 1 from [3,1,0,2]
    // leaves [3,0,2], which becomes [2,0,1].
    for (int& each : order_) {
        if (each > source) {
            --each;
        }
    }
    endRemoveRows();
}

void CheckTableModel::appendSourceRows(int count) {
    if (count <= 0) {
        return;
    }
    // The new source indices are taken to follow the old ones. With 5 rows and count 2, sources 5
    // and 6 land at rows 5 and 6, unsorted until keepSorted.
    const int first = static_cast<int>(order_.size());
    beginInsertRows({}, first, first + count - 1);
    for (int source = first; source < first + count; ++source) {
        order_.push_back(source);
    }
    endInsertRows();
}

void CheckTableModel::sourceRowChanged(int source) {
    const int row = rowOfSource(source);
    if (row >= 0) {
        // Every column of the row is reported, the check column included.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void CheckTableModel::keepSorted() {
    // There is nothing to reorder while no sort column is set or with fewer than two rows.
    if (sortColumn_ < 0 || order_.size() < 2) {
        return;
    }
    prepareSort(sortColumn_);
    const int column = sortColumn_;
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    // Rows in the order wanted with equal rows in source order, as a sort leaves them.
    const bool sorted = std::ranges::is_sorted(order_, [this, column, ascending](int a, int b) {
        // Ties are broken by source index, which is the order stable_sort leaves from source
        // order. is_sorted is therefore false only when a full sort would move a row.
        const bool before = ascending ? lessThan(column, a, b) : lessThan(column, b, a);
        const bool after = ascending ? lessThan(column, b, a) : lessThan(column, a, b);
        return before || (!after && a < b);
    });
    if (!sorted) {
        // sort() does the full reorder, moving persistent indexes and sending the layout signals.
        sort(sortColumn_, sortOrder_);
    }
}

void CheckTableModel::setInitialSort(int column, Qt::SortOrder order) {
    // Nothing is emitted and nothing is reordered here; the rows take this order at the next
    // resetRows or sort.
    sortColumn_ = column;
    sortOrder_ = order;
}

void CheckTableModel::applySort() {
    // Every sort starts from source order, so stable_sort keeps equal rows in source order.
    std::iota(order_.begin(), order_.end(), 0);
    if (sortColumn_ < 0 || order_.size() < 2) {
        return;
    }
    prepareSort(sortColumn_);
    const int column = sortColumn_;
    const auto sortBy = [this](auto before) {
        // Rows often arrive in the order shown (scans list the largest first): one pass tells.
        if (!std::ranges::is_sorted(order_, before)) {
            // Sorting is skipped when a single is_sorted pass finds the rows already in order.
            std::ranges::stable_sort(order_, before);
        }
    };
    if (sortOrder_ == Qt::AscendingOrder) {
        sortBy([this, column](int a, int b) { return lessThan(column, a, b); });
    } else {
        // Descending order swaps the arguments instead of reversing the result, so equal rows
        // still keep ascending source order.
        sortBy([this, column](int a, int b) { return lessThan(column, b, a); });
    }
}

} // namespace brimvale

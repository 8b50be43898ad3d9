/*
 * Holds the sampled applications twice: apps_ in the order setApps receives them, and rows_ as
 * that list sorted by the chosen column, which is what every view call reads. setApps and sort
 * both rebuild rows_ through sortRows. setApps resets the model only when the set or order of
 * applications changed, and otherwise announces just the changed cells. statRole hands a row's
 * whole stat to delegates and controls.
 */
#include "screens/performance/RunningAppsTable.h"

#include "design/style/Palette.h"
#include "models/DisplayText.h"
#include "models/NameOrder.h"

#include <algorithm>

namespace brimvale {
RunningAppsTable::RunningAppsTable(QObject* parent) : QAbstractTableModel(parent) {}

QString RunningAppsTable::cpuText(double cpu) {
    // The share is multiplied by 100 and kept to one decimal, so 0.05 is "5.0%".
    return QString::asprintf("%.1f%%", cpu * 100.0);
}

void RunningAppsTable::setApps(std::vector<ferrow::RunningAppStat> apps) {
    // The old rows are taken out so they can be compared with the new sorted ones, which sortRows
    // builds afresh from apps_.
    std::vector<ferrow::RunningAppStat> previous = std::move(rows_);
    apps_ = std::move(apps);
    sortRows();
    // The same applications in the same order: only figures changed, so the rows and their quit
    // controls stay and only the changed cells are drawn again. Any other change rebuilds.
    const auto sameApplication = [](const ferrow::RunningAppStat& a,
                                    const ferrow::RunningAppStat& b) {
        return a.pid == b.pid && a.startTime == b.startTime && a.name == b.name &&
               a.bundleID == b.bundleID && a.bundleURL == b.bundleURL;
    };
    if (!std::ranges::equal(previous, rows_, sameApplication)) {
        // The old rows go back in place for beginResetModel. Anything reading rows() on
        // modelAboutToBeReset, such as the view keeping its current application, still sees the
        // rows it had. They are swapped out again before endResetModel.
        std::swap(previous, rows_);
        beginResetModel();
        std::swap(previous, rows_);
        endResetModel();
        return;
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // A row whose application is the same but whose figures differ repaints its App through
        // CPU cells; the quit column is left alone.
        if (!(rows_[row] == previous[row])) {
            const int at = static_cast<int>(row);
            emit dataChanged(index(at, appColumn), index(at, cpuColumn));
        }
    }
}

void RunningAppsTable::sort(int column, Qt::SortOrder order) {
    // The quit column has no order, and a negative column is ignored too; both leave the rows as
    // they are.
    if (column == actionColumn || column < 0) {
        return;
    }
    beginResetModel();
    sortColumn_ = column;
    order_ = order;
    sortRows();
    endResetModel();
}

void RunningAppsTable::sortRows() {
    rows_ = apps_;
    if (sortColumn_ == appColumn) {
        sortByName(
            rows_,
            [](const ferrow::RunningAppStat& app) { return QString::fromStdString(app.name); },
            order_ == Qt::AscendingOrder);
        return;
    }
    const auto less = [this](const ferrow::RunningAppStat& a, const ferrow::RunningAppStat& b) {
        return sortColumn_ == cpuColumn ? a.cpu < b.cpu : a.memory < b.memory;
    };
    // Descending uses the reversed comparator under a stable sort, so applications with equal
    // figures keep their arrival order in either direction rather than flipping.
    if (order_ == Qt::AscendingOrder) {
        std::ranges::stable_sort(rows_, less);
    } else {
        std::ranges::stable_sort(rows_,
                                 [&less](const auto& a, const auto& b) { return less(b, a); });
    }
}

int RunningAppsTable::rowCount(const QModelIndex& parent) const {
    // A flat table: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RunningAppsTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RunningAppsTable::data(const QModelIndex& index, int role) const {
    // An index past the current rows yields an empty value instead of reading outside rows_.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& app = rows_[static_cast<std::size_t>(index.row())];
    // The stat comes back for any column of the row.
    if (role == statRole) {
        return QVariant::fromValue(app);
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case appColumn:
            return QString::fromStdString(app.name);
        case memoryColumn:
            return sizeText(app.memory);
        case cpuColumn:
            return cpuText(app.cpu);
        default:
            return {};
        }
    }
    if (role == Qt::AccessibleTextRole && index.column() == appColumn) {
        return tr("%1, %2 of memory, %3 CPU")
            .arg(QString::fromStdString(app.name), sizeText(app.memory), cpuText(app.cpu));
    }
    if (role == Qt::AccessibleTextRole && index.column() == actionColumn) {
        return tr("Quit %1").arg(QString::fromStdString(app.name));
    }
    // Memory, CPU and the quit column all sit to the right.
    if (role == Qt::TextAlignmentRole && index.column() != appColumn) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant RunningAppsTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
        case appColumn:
            return tr("App");
        case memoryColumn:
            return tr("Memory");
        case cpuColumn:
            return tr("CPU");
        default:
            return QString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant(section == appColumn ? (Qt::AlignLeft | Qt::AlignVCenter)
                                             : (Qt::AlignRight | Qt::AlignVCenter));
    }
    // Memory and CPU sort largest first on their first click; App keeps the default ascending
    // order.
    if (role == Qt::InitialSortOrderRole && section != appColumn) {
        return Qt::DescendingOrder;
    }
    return {};
}

} // namespace brimvale

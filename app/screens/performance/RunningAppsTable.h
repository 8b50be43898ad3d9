#pragma once

#include "host/running/RunningAppStat.h"

#include <QAbstractTableModel>

#include <vector>

namespace brimvale {

// The running applications as table rows, sorted by one column: App (the names in name order,
// models/NameOrder.h), Memory or CPU; the fourth column holds the quit control and does not sort.
class RunningAppsTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { appColumn, memoryColumn, cpuColumn, actionColumn, columnCount_ };
    // The application of a row, for delegates and controls.
    static constexpr int statRole = Qt::UserRole + 1;

    explicit RunningAppsTable(QObject* parent = nullptr);

    void setApps(std::vector<ferrow::RunningAppStat> apps);
    const std::vector<ferrow::RunningAppStat>& rows() const { return rows_; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return order_; }

    // "%.1f%%" of the share of one core: 0.5 is "50.0%", 1.234 is "123.4%".
    static QString cpuText(double cpu);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();

    std::vector<ferrow::RunningAppStat> apps_;
    std::vector<ferrow::RunningAppStat> rows_;
    int sortColumn_ = memoryColumn;
    Qt::SortOrder order_ = Qt::DescendingOrder;
};

} // namespace brimvale

Q_DECLARE_METATYPE(ferrow::RunningAppStat)

#pragma once

#include "host/apps/InstalledApp.h"
#include "models/modules/ApplicationsSorting.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <optional>
#include <string>
#include <vector>

namespace brimvale {

class ApplicationsInventory;

// The rows of the uninstaller table: the inventory's visible applications in the table's sort
// order (Size, largest first, until a header is clicked). Rebuilt whenever the applications,
// the filter or the search change.
class AppTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, lastOpened, source, size, columnCount_ };
    // The application's path (its bytes, a QByteArray), for any cell of its row.
    static constexpr int pathRole = Qt::UserRole + 1;
    // The version under the name.
    static constexpr int versionRole = Qt::UserRole + 2;
    // The icon the application names (a QIcon, null when it names none).
    static constexpr int iconRole = Qt::UserRole + 3;

    explicit AppTableModel(ApplicationsInventory& inventory, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Name and Size sort; the other columns refuse.
    void sort(int column, Qt::SortOrder order) override;
    static bool sortable(int column) { return column == name || column == size; }

    AppSortKey sortKey() const { return key_; }
    bool ascending() const { return ascending_; }
    const std::vector<ferrow::InstalledApp>& rows() const { return rows_; }
    // The row of an application path; none when it is not shown.
    std::optional<int> rowOf(const std::string& path) const;

private:
    void refresh();

    ApplicationsInventory& inventory_;
    std::vector<ferrow::InstalledApp> rows_;
    AppSortKey key_ = AppSortKey::size;
    bool ascending_ = false;
};

// Draws the Name cell: the application's icon (22 points; its file's icon when it names none), the
// name and the version below it in small secondary text.
class AppNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace brimvale

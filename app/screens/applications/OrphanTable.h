#pragma once

#include <QList>
#include <QStyleOptionViewItem>
#include <QWidget>

class QMenu;

namespace brimvale {

class ApplicationsRemovals;
class CheckTableView;
class OrphanTableModel;

// The leftovers of removed applications in a sortable table with a check box per application
// (the checks are the removals' selection). Right-clicking a row (or the Menu key on it) offers to
// show each of its files in its folder; Return or a double click shows the first one there.
class OrphanTable : public QWidget {
    Q_OBJECT
public:
    explicit OrphanTable(ApplicationsRemovals& removals, QWidget* parent = nullptr);

    CheckTableView* view() const { return view_; }
    OrphanTableModel* model() const { return model_; }

    // The context menu for these source rows: "Show <kind> in Folder" for each file of the first,
    // nothing without rows. The caller owns it.
    QMenu* contextMenu(const QList<int>& sourceRows);

private:
    void paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column, int source);

    ApplicationsRemovals& removals_;
    OrphanTableModel* model_;
    CheckTableView* view_;
};

} // namespace brimvale

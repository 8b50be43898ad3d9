#pragma once

#include "common/FileIconCache.h"
#include "host/junk/JunkItem.h"

#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace brimvale {

class CheckTableView;
class CleanupModel;
class JunkItemTableModel;

// The items of one rule result in a sortable table with a check box per item (the check marks are
// the Cleanup model's). Right-clicking a row offers to show the item in its folder; Return or a
// double click shows it there.
class JunkItemTable : public QWidget {
    Q_OBJECT
public:
    // The table shares the items; none shows no rows.
    JunkItemTable(CleanupModel& cleanup, std::shared_ptr<const std::vector<ferrow::JunkItem>> items,
                  QWidget* parent = nullptr);

    void setItems(std::shared_ptr<const std::vector<ferrow::JunkItem>> items);

    CheckTableView* view() const { return view_; }
    JunkItemTableModel* model() const { return model_; }

    // The context menu for these source rows: "Show in Folder" for the first, nothing without
    // rows. The caller owns it.
    QMenu* contextMenu(const QList<int>& sourceRows);
    // How an item is shown in the file manager; tests replace it.
    void setReveal(std::function<void(const std::string& path)> reveal) {
        reveal_ = std::move(reveal);
    }

private:
    void paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column, int source);

    JunkItemTableModel* model_;
    CheckTableView* view_;
    std::function<void(const std::string& path)> reveal_;
    FileIconCache icons_;
};

} // namespace brimvale

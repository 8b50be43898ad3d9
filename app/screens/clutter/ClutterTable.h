#pragma once

#include "common/FileIconCache.h"
#include "host/clutter/ClutterFile.h"

#include <QStyleOptionViewItem>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace brimvale {

class CheckTableView;
class ClutterModel;
class ClutterTableModel;

// How a file is shown in the file manager and opened with its application; tests replace them.
struct FileActions {
    std::function<void(const std::string& path)> reveal;
    std::function<void(const std::string& path)> open;

    // The file manager over the session bus (on a worker) and the desktop's default application.
    static FileActions standard();
};

// The sortable file table of My Clutter: a check box per file (the checks are the model's one
// selection by path), then name and folder, kind, when last opened and size. Right-clicking a row
// (or the Menu key on it) offers "Show in Folder" and "Open"; double-clicking it or Return shows
// it in its folder.
class ClutterTable : public QWidget {
    Q_OBJECT
public:
    ClutterTable(ClutterModel& clutter, std::vector<ferrow::ClutterFile> files,
                 FileActions actions = FileActions::standard(), QWidget* parent = nullptr);

    void setFiles(std::vector<ferrow::ClutterFile> files);

    CheckTableView* view() const { return view_; }
    ClutterTableModel* model() const { return model_; }

    // The context menu for these source rows; no items without rows. The caller owns it.
    QMenu* contextMenu(const QList<int>& sourceRows);

    // The Name cell: the file's icon at 18, its name over its folder (10.5, secondary, elided in
    // the middle), inside `cell`. Shared with the duplicate list.
    static void paintNameCell(QPainter& painter, const QRect& cell, const std::string& path,
                              const QPixmap& icon, const QColor& ink);

private:
    void paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column, int source);

    ClutterTableModel* model_;
    CheckTableView* view_;
    FileActions actions_;
    FileIconCache icons_{18};
};

} // namespace brimvale

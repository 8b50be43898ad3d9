#pragma once

#include "clutter/ClutterTable.h"
#include "common/FileIconCache.h"

#include <QListView>

namespace brimvale {

class ClutterModel;
class DuplicateListModel;

// The duplicate sets, one section per set: a heading with the first file's name and the number
// and size of the copies, then a row per file with its check box, name and folder, "Original" on
// the copy that is kept, and the day it was last changed. Right-clicking a file offers "Show in
// Folder".
class DuplicateList : public QListView {
    Q_OBJECT
public:
    DuplicateList(ClutterModel& clutter, FileActions actions, QWidget* parent = nullptr);

    DuplicateListModel* listModel() const { return model_; }
    // The check box of a file row, in viewport coordinates.
    QRect checkBoxArea(int row) const;
    // The context menu for a row; no items on a heading. The caller owns it.
    QMenu* contextMenu(int row);

    static constexpr int headingHeight = 30;
    static constexpr int fileHeight = 40;
    static constexpr int sideInset = 24;
    static constexpr int checkWidth = 22;

private:
    class Delegate;

    DuplicateListModel* model_;
    FileActions actions_;
    FileIconCache icons_{18};
};

} // namespace brimvale

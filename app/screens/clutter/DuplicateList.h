#pragma once

#include "clutter/ClutterTable.h"
#include "common/FileIconCache.h"
#include "common/RowFocusView.h"

#include <QListView>

namespace brimvale {

class ClutterModel;
class DuplicateListModel;

// The duplicate sets, one section per set: a heading with the first file's name and the number
// and size of the copies, then a row per file with its check box, name and folder, "Original" on
// the copy that is kept, and the day it was last changed. Right-clicking a file offers "Show in
// Folder".
//
// One Tab stop with a current file row (headings are passed over), drawn with the focus ring
// while the list has the focus: the arrows, Page Up / Page Down and Home / End move it, Space
// checks or unchecks the file, Return shows it in its folder and the Menu key or Shift+F10 opens
// its menu.
class DuplicateList : public RowFocusView<QListView> {
    Q_OBJECT
public:
    DuplicateList(ClutterModel& clutter, FileActions actions, QWidget* parent = nullptr);

    DuplicateListModel* listModel() const { return model_; }
    // The check box of a file row, in viewport coordinates.
    QRect checkBoxArea(int row) const;
    // The context menu for a row; no items on a heading. The caller owns it.
    QMenu* contextMenu(int row);
    // The current row; -1 when there is none.
    int currentRow() const;

    static constexpr int headingHeight = 30;
    static constexpr int fileHeight = 40;
    static constexpr int sideInset = 24;
    static constexpr int checkWidth = 22;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // The current file row inside the side insets.
    QRect currentRowRect() const override;
    void requestRowMenu() override;

private:
    class Delegate;

    DuplicateListModel* model_;
    FileActions actions_;
    FileIconCache icons_{18};
};

} // namespace brimvale

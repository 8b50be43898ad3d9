#pragma once

#include "host/spacelens/SpaceNode.h"

#include "screens/common/RowKeys.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;

namespace brimvale {

class SymbolMark;
class TextView;

// The share of a folder a child takes: a sunk capsule with a gradient capsule over its leading
// part, 24 to 80 points wide and 5 high.
class ShareBar : public QWidget {
    Q_OBJECT
public:
    ShareBar(double share, QWidget* parent = nullptr);

    double share() const { return share_; }
    // The filled capsule inside the widget.
    QRectF filledRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double share_;
};

// One child of the folder shown: its checkbox, colour mark, icon, name, share bar, size and, for
// a folder that has children, the chevron that opens it. The whole row tells when the pointer is
// over it, opens on a double click and offers to show the item in its folder.
//
// The keyboard focus of the row is its check box's (read as "Select <name>, <size>"); the row is
// drawn with the focus ring while it has it. Space checks it, Return opens a folder (shows a file
// in its folder), the Menu key or Shift+F10 opens its menu, and the cursor keys ask the list to
// move on.
class ChildRow : public QWidget {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;

    // `folderSize` is the size of the folder shown; `name` the text shown for the child.
    ChildRow(NodePtr child, int index, std::int64_t folderSize, const QString& name,
             QWidget* parent = nullptr);

    const NodePtr& child() const { return child_; }
    QCheckBox* checkBox() const { return check_; }
    // The colour mark's box inside the row.
    QRectF markRect() const;
    ShareBar* shareBar() const { return bar_; }
    QWidget* sizeView() const { return size_; }
    // The chevron, or null for a file or an empty folder.
    SymbolMark* chevron() const { return chevron_; }
    TextView* nameView() const { return name_; }
    // "Can't read" in place of the size of a folder that could not be read; none otherwise.
    TextView* unreadableView() const { return unreadableText_; }

    void setChecked(bool checked);

signals:
    void checkToggled(bool checked);
    void hoverChanged(bool inside);
    void openRequested();
    void revealRequested();
    // Return on the row: open a folder, show a file in its folder.
    void activated();
    // The row took the keyboard focus, or lost it.
    void focusChanged(bool focused);
    // A cursor key asks for another row (up, down, a page, an end).
    void cursorMoveRequested(rowKeys::Move move);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenu(const QPoint& globalPos);
    // Where the menu asked for from the keyboard opens: under the row's leading part.
    QPoint keyboardMenuPoint() const;
    // The keys of the row, pressed while its check box has the focus; true when taken.
    bool takeKey(QKeyEvent& event);

    NodePtr child_;
    int index_;
    QCheckBox* check_;
    QWidget* mark_;
    TextView* name_;
    ShareBar* bar_;
    QWidget* size_;
    TextView* unreadableText_ = nullptr;
    SymbolMark* chevron_ = nullptr;
};

} // namespace brimvale

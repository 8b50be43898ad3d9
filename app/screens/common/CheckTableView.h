#pragma once

#include "common/RowFocusView.h"

#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace brimvale {

class CheckTableModel;

// Shows a CheckTableModel: a check box per row in the first column, the headings of sortable
// columns sort the rows when clicked (again: the other way), the others refuse. No row selection,
// no alternating rows, no grid, and no background of its own (it lies on the screen's backdrop).
// Cells other than the check box are painted by the owner's painter, or as plain text.
//
// One Tab stop with a current row, drawn with the focus ring while the table has the focus: the
// arrows, Page Up / Page Down and Home / End move it, Space checks or unchecks it, Return (or a
// double click beside the box) asks to open it and the Menu key or Shift+F10 asks for its menu.
// The accessibility bus reads the current row's box as "Select <name>" with its check.
class CheckTableView : public RowFocusView<QTableView> {
    Q_OBJECT
public:
    // Paints one cell of a source row inside `option.rect`.
    using CellPainter = std::function<void(QPainter& painter, const QStyleOptionViewItem& option,
                                           int column, int sourceRow)>;

    CheckTableView(CheckTableModel* model, int rowHeight, QWidget* parent = nullptr);

    CheckTableModel* checkModel() const { return model_; }
    void setCellPainter(CellPainter painter) { cellPainter_ = std::move(painter); }
    // The box of the check mark inside a cell of the check column.
    static QRectF checkBoxRect(const QRect& cell);
    // The source row of the current row; -1 when there is none.
    int currentSourceRow() const;

signals:
    // The context menu was asked for over these source rows (empty over no row).
    void contextMenuRequested(const QList<int>& sourceRows, const QPoint& globalPos);
    // A row asked to be opened: Return on the current row, or a double click beside its box.
    void openRequested(int sourceRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QRect currentRowRect() const override;
    void requestRowMenu() override;

private:
    class Delegate;

    CheckTableModel* model_;
    CellPainter cellPainter_;
};

} // namespace brimvale

#pragma once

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
class CheckTableView : public QTableView {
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

signals:
    // The context menu was asked for over these source rows (empty over no row).
    void contextMenuRequested(const QList<int>& sourceRows, const QPoint& globalPos);

private:
    class Delegate;

    CheckTableModel* model_;
    CellPainter cellPainter_;
};

} // namespace brimvale

#include "common/CheckTableView.h"

#include "common/CheckMark.h"
#include "common/CheckTableModel.h"
#include "common/ItemViews.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace brimvale {
namespace {

constexpr qreal checkBoxSide = 16;

} // namespace

class CheckTableView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(CheckTableView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (index.column() == CheckTableModel::checkColumn) {
            const bool checked =
                index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            CheckMark::paint(*painter, checkBoxRect(option.rect), checked, view_);
        } else if (view_->cellPainter_) {
            view_->cellPainter_(*painter, option, index.column(),
                                view_->model_->sourceRow(index.row()));
        } else {
            painter->setFont(option.font);
            painter->setPen(TextView::inheritedColor(view_));
            const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            painter->drawText(option.rect.adjusted(4, 0, -4, 0), static_cast<int>(alignment),
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != CheckTableModel::checkColumn ||
            event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton ||
            !option.rect.contains(mouse->position().toPoint())) {
            return false;
        }
        (void)model;
        view_->model_->toggle(index.row());
        return true;
    }

private:
    CheckTableView* view_;
};

CheckTableView::CheckTableView(CheckTableModel* model, int rowHeight, QWidget* parent)
    : QTableView(parent), model_(model) {
    // Rows are sized before there are any: set later, the size is applied row by row.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    clearViewBackground(this);

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(16);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto& columns = model_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = static_cast<int>(i);
        const auto& column = columns[i];
        header->resizeSection(section, column.width);
        if (column.stretches) {
            header->setSectionResizeMode(section, QHeaderView::Stretch);
        } else if (column.minimumWidth >= column.width) {
            header->setSectionResizeMode(section, QHeaderView::Fixed);
        } else {
            header->setSectionResizeMode(section, QHeaderView::Interactive);
        }
    }
    header->setSortIndicator(model_->sortColumn(), model_->sortOrder());
    // A click on a heading flips the indicator (a new column starts ascending); columns that do
    // not sort put the indicator back where it was.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this, header](int section, Qt::SortOrder order) {
                const auto& all = model_->columns();
                if (section < 0 || section >= static_cast<int>(all.size()) ||
                    !all[static_cast<std::size_t>(section)].sortable) {
                    const QSignalBlocker blocker(header);
                    header->setSortIndicator(model_->sortColumn(), model_->sortOrder());
                    header->viewport()->update();
                    return;
                }
                model_->sort(section, order);
            });
    // Keeps sections at their minimum widths while the user drags them.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int section, int, int size) {
        const auto& all = model_->columns();
        if (section >= 0 && section < static_cast<int>(all.size())) {
            const int minimum = all[static_cast<std::size_t>(section)].minimumWidth;
            if (size < minimum && header->sectionResizeMode(section) == QHeaderView::Interactive) {
                header->resizeSection(section, minimum);
            }
        }
    });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QList<int> rows;
        const QModelIndex index = indexAt(pos);
        if (index.isValid()) {
            rows.push_back(model_->sourceRow(index.row()));
        }
        emit contextMenuRequested(rows, viewport()->mapToGlobal(pos));
    });
}

QRectF CheckTableView::checkBoxRect(const QRect& cell) {
    const QPointF center = QRectF(cell).center();
    return {center.x() - checkBoxSide / 2, center.y() - checkBoxSide / 2, checkBoxSide,
            checkBoxSide};
}

} // namespace brimvale

/*
 * Lays out items in rows that wrap at the available width, with each row centred. The static
 * rows() breaks the items' ideal sizes into rows greedily, and sizeThatFits() adds up the row
 * heights with spacing between them. heightForWidth(), sizeHint() and minimumSize() all measure
 * through these two. setGeometry() places the items using the same break, so what is measured
 * matches what is placed. idealSizes() reads each item's sizeHint(), and the layout deletes the
 * items it holds when it is destroyed.
 */
#include "design/chrome/WrapLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brimvale {

WrapLayout::WrapLayout(qreal spacing, QWidget* parent) : QLayout(parent), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    // Qualified: a destructor reaches its own class's function in any case.
    while (QLayoutItem* item = WrapLayout::takeAt(0)) {
        delete item;
    }
}

std::vector<WrapLayout::Row> WrapLayout::rows(qreal width, const std::vector<QSizeF>& sizes,
                                              qreal spacing) {
    // The result starts with one empty row, so an empty size list gives a single row of zero width
    // and height, and sizeThatFits reports a height of zero.
    std::vector<Row> result(1);
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        const QSizeF size = sizes[static_cast<std::size_t>(i)];
        Row& last = result.back();
        // A new row opens only when the current row already holds an item, so an item wider than
        // the width still lands, alone, in a row. Example: width 100, spacing 8, widths 40, 40,
        // 30: 40+8+40=88 fits, but 88+8+30=126 > 100, so the 30 starts row two.
        if (!last.indices.empty() && last.width + spacing + size.width() > width) {
            result.push_back(Row{{i}, size.width(), size.height()});
            continue;
        }
        // The first item of a row adds no leading spacing.
        last.width = last.indices.empty() ? size.width() : last.width + spacing + size.width();
        last.height = std::max(last.height, size.height());
        last.indices.push_back(i);
    }
    return result;
}

QSizeF WrapLayout::sizeThatFits(std::optional<qreal> width, const std::vector<QSizeF>& sizes,
                                qreal spacing) {
    // With no width given, an infinite width keeps every item on one row.
    const auto broken =
        rows(width.value_or(std::numeric_limits<qreal>::infinity()), sizes, spacing);
    qreal height = 0;
    qreal widest = 0;
    for (const Row& row : broken) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    // Spacing goes only between rows, so n rows add n−1 gaps; rows() always returns at least one
    // row, so the count never wraps below zero.
    height += spacing * static_cast<qreal>(broken.size() - 1);
    // With no width given, the width reported is the widest row, which is the single row's total.
    return {width.value_or(widest), height};
}

void WrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    // value() gives null for an out-of-range index, which is how QLayout finds the end of the
    // items.
    return items_.value(index);
}

QLayoutItem* WrapLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrapLayout::count() const {
    return static_cast<int>(items_.size());
}

Qt::Orientations WrapLayout::expandingDirections() const {
    // Empty: the layout never asks for more room than its items' ideal sizes in either direction.
    return {};
}

bool WrapLayout::hasHeightForWidth() const {
    return true;
}

std::vector<QSizeF> WrapLayout::idealSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(items_.size()));
    for (const QLayoutItem* item : items_) {
        sizes.emplace_back(item->sizeHint());
    }
    return sizes;
}

int WrapLayout::heightForWidth(int width) const {
    // A box layout offers its whole width even to a centred widget held narrower by its maximum
    // width; the items wrap at the width the widget will really get.
    if (const QWidget* host = parentWidget()) {
        width = std::min(width, host->maximumWidth());
    }
    // Rounding up keeps a fractional total height from clipping the last row.
    return static_cast<int>(std::ceil(sizeThatFits(width, idealSizes(), spacing_).height()));
}

QSize WrapLayout::sizeHint() const {
    return sizeThatFits(std::nullopt, idealSizes(), spacing_).toSize();
}

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest item; as high as the items need at that width.
    int widest = 0;
    for (const QLayoutItem* item : items_) {
        widest = std::max(widest, item->sizeHint().width());
    }
    // Measures the height at the narrowest width the layout accepts, which is the tallest
    // arrangement it can take.
    return {widest, heightForWidth(widest)};
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const std::vector<QSizeF> sizes = idealSizes();
    qreal y = rect.top();
    for (const Row& row : rows(rect.width(), sizes, spacing_)) {
        // An overhanging row gets a negative offset here, which spreads its overflow evenly to
        // both sides.
        qreal x = rect.left() + (rect.width() - row.width) / 2;
        for (const int index : row.indices) {
            const QSizeF size = sizes[static_cast<std::size_t>(index)];
            // Widgets are placed directly: an item would be pulled back inside the bounds.
            const QRect placed = QRectF(QPointF(x, y), size).toRect();
            if (QWidget* widget = items_[index]->widget()) {
                widget->setGeometry(placed);
            } else {
                items_[index]->setGeometry(placed);
            }
            x += size.width() + spacing_;
        }
        // Each row advances by its tallest item, so shorter items sit at the top of their row.
        y += row.height + spacing_;
    }
}

} // namespace brimvale

/*
 * Paints the running-applications table's column titles itself instead of through the style.
 * layoutOf works out, for one section, where the elided title and the optional sort chevron go,
 * following the model's text alignment. paintSection draws a hairline along the section's bottom,
 * then draws the title and the chevron where layoutOf placed them.
 */
#include "screens/performance/RunningAppsHeader.h"

#include "design/style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {

RunningAppsHeader::RunningAppsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // The titles lie on the pane's own background, as the rows do.
    QPalette clear = palette();
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        clear.setColor(role, Qt::transparent);
    }
    setPalette(clear);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize RunningAppsHeader::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    // The height is the font's line height plus 12 pixels of padding, for example 28 for a
    // 16-pixel line.
    hint.setHeight(static_cast<int>(QFontMetricsF(font()).height()) + 12);
    return hint;
}

RunningAppsHeader::Layout RunningAppsHeader::layoutOf(int logicalIndex, const QRect& rect) const {
    Layout layout;
    const QString title = model() != nullptr
                              ? model()->headerData(logicalIndex, orientation()).toString()
                              : QString();
    // The bottom pixel row is left for the hairline. For example, a section 100 wide at x 0 gives
    // a room from 6 to 94, which is 88 wide.
    const QRectF room = QRectF(rect).adjusted(inset, 0, -inset, -1);
    const bool sorted =
        isSortIndicatorShown() && sortIndicatorSection() == logicalIndex && !title.isEmpty();
    // Only the sorted section, and only when it has a title, reserves room for the arrow: 8 plus a
    // gap of 4. In the 88-wide room, the title may then use 76.
    const qreal arrowRoom = sorted ? arrowSide + arrowGap : 0;
    const QFontMetricsF metrics(font());
    layout.shown =
        metrics.elidedText(title, Qt::ElideRight, std::max<qreal>(0, room.width() - arrowRoom));
    // The width is capped at the room, so a title that still overflows after eliding cannot spill
    // past the inset.
    const qreal textWidth = std::min(metrics.horizontalAdvance(layout.shown), room.width());
    // With no model, or with no alignment data (an invalid value reads as 0), the title is
    // left-aligned.
    const auto alignment =
        model() != nullptr
            ? Qt::Alignment(
                  model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt())
            : Qt::Alignment(Qt::AlignLeft);
    const bool right = (alignment & Qt::AlignRight) != 0;
    const qreal textLeft = right ? room.right() - textWidth : room.left();
    layout.text = QRectF(textLeft, room.top(), textWidth, room.height());
    if (sorted) {
        const qreal arrowLeft =
            right ? textLeft - arrowGap - arrowSide : textLeft + textWidth + arrowGap;
        layout.arrow = QRectF(arrowLeft, room.center().y() - arrowSide / 2, arrowSide, arrowSide);
    }
    return layout;
}

void RunningAppsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The hairline is the section's bottom pixel row, the row layoutOf leaves out of the room.
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), palette::line.resolve());
    const Layout layout = layoutOf(logicalIndex, rect);
    const QColor ink = palette::ink2.resolve();
    painter->setFont(font());
    painter->setPen(ink);
    // Left alignment works here for both kinds of column, because layoutOf has already sized the
    // text box and placed it.
    painter->drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter, layout.shown);
    if (!layout.arrow.isEmpty()) {
        // A small chevron: pointing down for a descending order, up for an ascending one.
        const QRectF box = layout.arrow.adjusted(0.5, 1.5, -0.5, -1.5);
        const bool down = sortIndicatorOrder() == Qt::DescendingOrder;
        QPainterPath chevron;
        chevron.moveTo(box.left(), down ? box.top() : box.bottom());
        chevron.lineTo(box.center().x(), down ? box.bottom() : box.top());
        chevron.lineTo(box.right(), down ? box.top() : box.bottom());
        QPen pen(ink, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevron);
    }
    painter->restore();
}

} // namespace brimvale

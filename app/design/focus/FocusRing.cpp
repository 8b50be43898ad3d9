#include "design/focus/FocusRing.h"

#include "design/style/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace brimvale::focusRing {

QColor color(const QWidget& widget) {
    QColor accent = widget.palette().color(QPalette::Active, QPalette::Highlight);
    accent.setAlpha(255);
    return accent;
}

void paint(QPainter& painter, const QWidget& widget, const QRectF& rect,
           const shapes::Outline& outline) {
    if (!widget.hasFocus()) {
        return;
    }
    painter.save();
    // The ring shows at full strength whatever the control's own opacity.
    painter.setOpacity(1.0);
    shapes::strokeInside(painter, rect, outline, color(widget), width);
    painter.restore();
}

void paint(QPainter& painter, const QWidget& widget, const QPainterPath& shape) {
    if (!widget.hasFocus()) {
        return;
    }
    painter.save();
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn over colours of every kind (a chart's segments), the ring runs between two edges of
    // the text colour so that it stands out whatever lies under it.
    QPen edge(palette::primaryText.resolve(), width + 2);
    edge.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(shape, edge);
    QPen pen(color(widget), width);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(shape, pen);
    painter.restore();
}

} // namespace brimvale::focusRing

/*
 * Builds the paths and brushes widgets draw with. The capsule, rounded-rectangle and circle paths
 * each fit a given rectangle. Outline chooses one of them by kind, and strokeInside() strokes that
 * outline shrunk so the pen stays within the rect. The gradients use object mode, so one gradient
 * fits any shape it fills.
 */
#include "design/style/Shapes.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace brimvale::shapes {

QPainterPath capsule(const QRectF& rect) {
    // Half the shorter side gives semicircular ends: a 100×30 rect gets a radius of 15.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath rounded(const QRectF& rect, qreal radius) {
    // The cap keeps corners from overlapping: a radius of 18 on a 20×20 rect becomes 10, which
    // draws a circle.
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath circle(const QRectF& rect) {
    const qreal side = std::min(rect.width(), rect.height());
    QPainterPath path;
    // The square is centred in the rect: a 100×40 rect at the origin gives a circle of diameter 40
    // spanning x from 30 to 70.
    path.addEllipse(QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
    return path;
}

QPainterPath Outline::path(const QRectF& rect) const {
    switch (kind) {
    case Kind::capsule:
        return capsule(rect);
    case Kind::circle:
        return circle(rect);
    case Kind::rounded:
        return rounded(rect, radius);
    }
    // Reached only for a Kind outside its enumerators; the empty path draws nothing.
    return {};
}

void strokeInside(QPainter& painter, const QRectF& rect, const Outline& outline,
                  const QBrush& brush, qreal width) {
    // A pen is centred on its path, so insetting by half the width puts the stroke's outer edge on
    // the rect: a width of 2 insets by 1.
    const qreal inset = width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    Outline shrunk = outline;
    // The radius shrinks by the same inset so the stroke follows the outer corner, never below 0;
    // capsules and circles ignore it because they take their shape from the rect.
    shrunk.radius = std::max<qreal>(0, outline.radius - inset);
    // Saving and restoring keeps the caller's pen, brush and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, width));
    painter.drawPath(shrunk.path(inner));
    painter.restore();
}

QLinearGradient vertical(const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QLinearGradient gloss(const QColor& top) {
    QColor clear = top;
    clear.setAlpha(0);
    // Ending at half the height makes the gloss fade to clear by the vertical middle; the default
    // pad spread keeps it clear below that.
    QLinearGradient gradient(0, 0, 0, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, clear);
    return gradient;
}

QColor white(qreal opacity) {
    QColor color(255, 255, 255);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace brimvale::shapes

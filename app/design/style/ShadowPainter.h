#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace brimvale {

// Soft shadows and glows without a graphics effect per widget: the shape becomes an alpha mask,
// blurred by three box passes (close to a Gaussian of sigma radius / 2), tinted, cached by shape,
// radius and colour, and painted at an offset before the shape itself is drawn.
struct ShadowPainter {
    // Paints the shadow of `shape` (in the painter's coordinates). A radius of 0 paints a sharp
    // copy; a fully transparent colour paints nothing.
    static void paint(QPainter& painter, const QPainterPath& shape, const QColor& color,
                      qreal radius, QPointF offset = {});
    // How far a shadow reaches beyond its shape on each side, for widgets to reserve room.
    static qreal reach(qreal radius, QPointF offset = {});

    // The blurred, tinted image of a shape and where its top-left corner goes relative to the
    // shape's coordinates (exposed for tests).
    struct Rendered {
        QImage image;
        QPointF topLeft;
    };
    static Rendered render(const QPainterPath& shape, const QColor& color, qreal radius,
                           qreal devicePixelRatio = 1.0);
};

} // namespace brimvale

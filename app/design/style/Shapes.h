#pragma once

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace brimvale::shapes {

// A rounded rectangle whose corner radius is half its shorter side.
QPainterPath capsule(const QRectF& rect);
// A rounded rectangle; the radius is capped at half the shorter side.
QPainterPath rounded(const QRectF& rect, qreal radius);
// A circle filling the square of its rect's shorter side, centred.
QPainterPath circle(const QRectF& rect);

// Which shape a border follows: a capsule, a circle or a rounded rectangle of a radius.
struct Outline {
    enum class Kind { capsule, circle, rounded } kind = Kind::capsule;
    qreal radius = 0;

    QPainterPath path(const QRectF& rect) const;
};

// A border of `width` drawn inside the shape's edge (inset by half its width, never spilling).
void strokeInside(QPainter& painter, const QRectF& rect, const Outline& outline,
                  const QBrush& brush, qreal width = 1);

// A vertical gradient from `top` at the shape's top to `bottom` at its bottom.
QLinearGradient vertical(const QColor& top, const QColor& bottom);
// A vertical gradient from `top` at the shape's top to clear at its vertical centre.
QLinearGradient gloss(const QColor& top);
// White at an opacity.
QColor white(qreal opacity);

} // namespace brimvale::shapes

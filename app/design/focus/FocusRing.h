#pragma once

#include "design/style/Shapes.h"

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;
class QWidget;

namespace brimvale::focusRing {

// The ring's stroke width.
inline constexpr qreal width = 2;

// The ring's colour: the accent of the widget's palette (its highlight), fully opaque.
QColor color(const QWidget& widget);

// Paints the focus ring of `widget` along `outline`, its stroke running inside `rect`, when the
// widget has the keyboard focus; nothing otherwise.
void paint(QPainter& painter, const QWidget& widget, const QRectF& rect,
           const shapes::Outline& outline);

// Paints the focus ring of `widget` along a shape of its own (a segment of a chart), the stroke
// centred on the shape's edge between two thin edges of the text colour, when the widget has the
// keyboard focus; nothing otherwise.
void paint(QPainter& painter, const QWidget& widget, const QPainterPath& shape);

} // namespace brimvale::focusRing

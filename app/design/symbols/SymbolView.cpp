/*
 * A widget that paints one catalogue symbol in a box sized from a font size. The fill is chosen at
 * each paint: a brush maker if one is set, else the explicit colour pair, else the inherited text
 * colour at `opacity_`. The static helpers let other widgets paint symbols the same way.
 */
#include "design/symbols/SymbolView.h"

#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QPainter>

#include <cmath>

namespace brimvale {

// `boxFor` gives fontSize × 1.1, so a font size of 15 gives a side of 16.5 and a box width of 17.
SymbolView::SymbolView(const QString& name, qreal fontSize, QWidget* parent)
    : QWidget(parent), name_(name), side_(Symbols::boxFor(fontSize)),
      width_(static_cast<int>(std::ceil(side_))) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The box does not depend on the name, so only a repaint is needed, and only when the name
// changes.
void SymbolView::setName(const QString& name) {
    if (name != name_) {
        name_ = name;
        update();
    }
}

void SymbolView::setColor(ColorPair color) {
    color_ = color;
    update();
}

void SymbolView::setBrushMaker(std::function<QBrush(const QRectF&)> maker) {
    brushMaker_ = std::move(maker);
    update();
}

void SymbolView::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

// Changes the size hint, hence `updateGeometry`; the height stays ceil(`side_`).
void SymbolView::setBoxWidth(int width) {
    width_ = width;
    updateGeometry();
}

QSize SymbolView::sizeHint() const {
    return {width_, static_cast<int>(std::ceil(side_))};
}

// The opacity dims only the inherited colour; an explicit colour pair is used as resolved.
QColor SymbolView::currentColor() const {
    if (color_) {
        return color_->resolve();
    }
    QColor colour = TextView::inheritedColor(this);
    colour.setAlphaF(colour.alphaF() * static_cast<float>(opacity_));
    return colour;
}

void SymbolView::paintSymbol(QPainter& painter, const QRectF& box, const QString& name,
                             const QColor& color) {
    Symbols::paint(painter, box, name, QBrush(color));
}

void SymbolView::paintCentered(QPainter& painter, const QRectF& area, qreal side,
                               const QString& name, const QBrush& brush, QFont::Weight weight) {
    const QRectF box(area.x() + (area.width() - side) / 2.0,
                     area.y() + (area.height() - side) / 2.0, side, side);
    Symbols::paint(painter, box, name, brush, weight);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same square that `paintCentered` computes, so a brush maker can place gradients in the
    // symbol's own coordinates.
    const QRectF box((width() - side_) / 2.0, (height() - side_) / 2.0, side_, side_);
    paintCentered(painter, QRectF(rect()), side_, name_,
                  brushMaker_ ? brushMaker_(box) : QBrush(currentColor()));
}

} // namespace brimvale

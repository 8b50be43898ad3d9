/*
 * A small fixed-size button that draws one symbol centred in a square sized from its font size,
 * and dims the symbol while it is pressed. It never takes keyboard focus and shows the plain arrow
 * cursor.
 */
#include "screens/spacelens/SymbolMark.h"

#include "design/symbols/SymbolView.h"
#include "design/symbols/Symbols.h"

#include <QPainter>

#include <cmath>

namespace brimvale {

SymbolMark::SymbolMark(const QString& symbol, qreal fontSize, ColorPair color, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), fontSize_(fontSize), color_(color) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolMark::sizeHint() const {
    // Rounded up to whole pixels so the square holds the full box.
    const int side = static_cast<int>(std::ceil(Symbols::boxFor(fontSize_)));
    return {side, side};
}

void SymbolMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = color_.resolve();
    // Pressed state: the resolved colour at 60% alpha.
    if (isDown()) {
        colour.setAlphaF(0.6F);
    }
    SymbolView::paintCentered(painter, QRectF(rect()), Symbols::boxFor(fontSize_), symbol_, colour);
}

} // namespace brimvale

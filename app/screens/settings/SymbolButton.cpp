/*
 * Implements a fixed-size tool button that paints a named symbol instead of an icon or text.
 * paintEvent lets the style draw the button's frame, then paints the symbol centred in the
 * button's text colour and the focus ring over both.
 */
#include "screens/settings/SymbolButton.h"

#include "design/focus/FocusRing.h"
#include "design/style/Metrics.h"
#include "design/symbols/SymbolView.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace brimvale {

SymbolButton::SymbolButton(QString symbol, QWidget* parent)
    : QToolButton(parent), symbol_(std::move(symbol)) {
    setAutoRaise(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The icon and text are cleared so the style draws only the frame and state, leaving the face
    // for the symbol.
    option.icon = QIcon();
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    SymbolView::paintCentered(painter, QRectF(rect()), 11, symbol_, color, QFont::DemiBold);
    // Painted last so the ring lies over the symbol.
    focusRing::paint(painter, *this, QRectF(rect()),
                     {shapes::Outline::Kind::rounded, metrics::radius::smallButton});
}

} // namespace brimvale

/*
 * Draws the secondary capsule button directly on `QAbstractButton`, with no glow room: the whole
 * widget is the capsule, so `sizeHint`, `hitButton` and `paintEvent` all work from `rect()`. An
 * optional symbol adds its box and spacing to the width and is centred together with the label as
 * one group.
 */
#include "design/surfaces/SecondaryButton.h"

#include "design/focus/FocusRing.h"
#include "design/focus/ReturnKey.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace brimvale {

namespace {

constexpr int capsuleHeight = 32;
constexpr int horizontalPadding = 14;
constexpr qreal symbolSpacing = metrics::space::symbolGap;

QFont labelFont() {
    return Fonts::system(metrics::type::body, QFont::Medium);
}

} // namespace

SecondaryButton::SecondaryButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SecondaryButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

namespace {

// The width the symbol and its spacing add before the label.
int symbolRoom(const QString& symbol) {
    // An empty symbol adds nothing; otherwise the box plus spacing is rounded up, so the hint
    // never cuts the label short.
    return symbol.isEmpty()
               ? 0
               : static_cast<int>(std::ceil(Symbols::boxFor(metrics::type::body) + symbolSpacing));
}

} // namespace

QSize SecondaryButton::sizeHint() const {
    // The height is fixed at 32 whatever the font; the width is the label, plus the symbol room,
    // plus 14 on each side.
    return {QFontMetrics(labelFont()).horizontalAdvance(text()) + symbolRoom(symbol_) +
                2 * horizontalPadding,
            capsuleHeight};
}

QSize SecondaryButton::minimumSizeHint() const {
    return sizeHint();
}

bool SecondaryButton::hitButton(const QPoint& pos) const {
    return shapes::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void SecondaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressing only fades the button to 75 % opacity; its size stays the same.
    painter.setOpacity(isDown() ? 0.75 : 1.0);
    const QRectF capsule(rect());
    painter.fillPath(shapes::capsule(capsule), palette::ultraThinMaterial());
    shapes::strokeInside(painter, capsule, {}, palette::primaryTextAt(0.1));
    painter.setFont(labelFont());
    // The label takes the surrounding text colour (dimmed by the palette when disabled).
    const QColor label =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(label);
    if (symbol_.isEmpty()) {
        painter.drawText(capsule, Qt::AlignCenter, text());
    } else {
        // The symbol and the label centred together.
        const qreal box = Symbols::boxFor(metrics::type::body);
        const qreal textWidth = QFontMetricsF(labelFont()).horizontalAdvance(text());
        // The symbol and label are centred as one group: were the box 16, the spacing 6 and the
        // text 60, a capsule centred at 50 would start the symbol at 50 − 41 = 9.
        const qreal left = capsule.center().x() - (box + symbolSpacing + textWidth) / 2;
        Symbols::paint(painter, QRectF(left, capsule.center().y() - box / 2, box, box), symbol_,
                       label, QFont::Medium);
        painter.drawText(
            QRectF(left + box + symbolSpacing, capsule.top(), textWidth + 1, capsule.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // The focus ring follows the capsule's own edge, since the widget keeps no room beyond it.
    focusRing::paint(painter, *this, capsule, {});
}

void SecondaryButton::keyPressEvent(QKeyEvent* event) {
    // Keys that `returnKey::press` does not handle go to the base class, which keeps Space and the
    // other keys working.
    if (!returnKey::press(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

} // namespace brimvale

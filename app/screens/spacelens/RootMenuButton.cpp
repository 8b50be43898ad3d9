/*
 * Paints a fixed-size capsule button with a drive symbol, the button's text and a downward
 * chevron, laid out left to right from the constants below. sizeHint adds up the same widths that
 * paintEvent lays out, so the text box ends just where the gap before the chevron begins. While
 * the button is pressed everything is drawn at 75% opacity, and the focus ring goes on last, over
 * the capsule.
 */
#include "screens/spacelens/RootMenuButton.h"

#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace brimvale {

namespace type = metrics::type;

namespace {

constexpr int capsuleHeight = 28;
constexpr int padding = 12;
constexpr qreal symbolSize = 13;
constexpr int gap = 6;
constexpr qreal arrowWidth = 7;

QFont labelFont() {
    return Fonts::system(type::body, QFont::Medium);
}

} // namespace

RootMenuButton::RootMenuButton(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

// The width is padding, symbol box, gap, label advance, gap, chevron and padding, rounded up: for
// a box of b and a label 80 px wide that is 12+b+6+80+6+7+12 = 123+b.
QSize RootMenuButton::sizeHint() const {
    const qreal box = Symbols::boxFor(symbolSize);
    const int total = static_cast<int>(
        std::ceil(padding + box + gap + QFontMetrics(labelFont()).horizontalAdvance(text()) + gap +
                  arrowWidth + padding));
    return {total, capsuleHeight};
}

// The minimum equals the hint, so a layout never squeezes the capsule and clips the label.
QSize RootMenuButton::minimumSizeHint() const {
    return sizeHint();
}

void RootMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.75 : 1.0);
    const QRectF capsule(rect());
    painter.fillPath(shapes::capsule(capsule), palette::ultraThinMaterial());
    shapes::strokeInside(painter, capsule, {}, palette::primaryTextAt(0.1));

    const QColor ink = TextView::inheritedColor(this);
    const qreal box = Symbols::boxFor(symbolSize);
    // The symbol is centred in the fixed 28-px height rather than the widget's height, which
    // matches because both size policies are Fixed.
    const QRectF symbolBox(padding, (capsuleHeight - box) / 2, box, box);
    Symbols::paint(painter, symbolBox, QStringLiteral("externaldrive"), ink);

    const qreal textLeft = symbolBox.right() + gap;
    // The text box stops before the trailing gap, chevron and padding, so a label wider than the
    // hint allowed is clipped instead of running over the chevron.
    const QRectF textBox(textLeft, 0, width() - textLeft - padding - gap - arrowWidth,
                         capsuleHeight);
    painter.setFont(labelFont());
    painter.setPen(ink);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());

    // A small downward chevron: the button opens a menu.
    const qreal x = width() - padding - arrowWidth;
    // The chevron starts 1.5 px above the middle and dips 3.5 px, so in a 28-px capsule it spans y
    // 12.5 to 16, about centred.
    const qreal y = capsuleHeight / 2.0 - 1.5;
    QPainterPath arrow;
    arrow.moveTo(x, y);
    arrow.lineTo(x + arrowWidth / 2, y + 3.5);
    arrow.lineTo(x + arrowWidth, y);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
    // Painted after everything else so the ring lies on top of the capsule's fill and stroke.
    focusRing::paint(painter, *this, capsule, {});
}

} // namespace brimvale

#include "design/surfaces/SecondaryButton.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"

#include <QFontMetrics>
#include <QPainter>

namespace brimvale {

namespace {

constexpr int capsuleHeight = 32;
constexpr int horizontalPadding = 14;

QFont labelFont() {
    return Fonts::system(13, QFont::Medium);
}

} // namespace

SecondaryButton::SecondaryButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SecondaryButton::sizeHint() const {
    return {QFontMetrics(labelFont()).horizontalAdvance(text()) + 2 * horizontalPadding,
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
    painter.setOpacity(isDown() ? 0.75 : 1.0);
    const QRectF capsule(rect());
    painter.fillPath(shapes::capsule(capsule), palette::ultraThinMaterial());
    shapes::strokeInside(painter, capsule, {}, palette::primaryTextAt(0.1));
    painter.setFont(labelFont());
    // The label takes the surrounding text colour (dimmed by the palette when disabled).
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(capsule, Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(palette::primaryTextAt(0.35), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shapes::capsule(capsule.adjusted(1, 1, -1, -1)));
    }
}

} // namespace brimvale

/*
 * Draws the primary capsule button on `GlowRoomButton`. `sizeHint` and `capsuleRect` both derive
 * from the label width, the fixed 34-point capsule height and `glowRoomOfCapsule`, so the capsule
 * sits inside the glow margins. `paintEvent` dims the button, shrinks it when pressed, then paints
 * the glow, the gradient fill, the border, the label and the focus ring in that order. `hitButton`
 * and `isLabelTruncated` test against the same capsule.
 */
#include "design/surfaces/PrimaryButton.h"

#include "design/focus/FocusRing.h"

#include "design/style/ColorPair.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

namespace brimvale {

namespace {

constexpr qreal capsuleHeight = 34;
constexpr qreal horizontalPadding = 20;
constexpr qreal glowRadius = 10;
constexpr QPointF glowOffset{0, 4};
constexpr ColorPair destructiveTop = fixedColor(0xF0453A);
constexpr ColorPair destructiveBottom = fixedColor(0xC8242F);

QFont labelFont() {
    return Fonts::system(metrics::type::body, QFont::DemiBold);
}

QMargins glowRoomOfCapsule() {
    const int side = static_cast<int>(glowRadius);
    const int dy = static_cast<int>(glowOffset.y());
    // With radius 10 and offset 4, the room is 10 left and right, 6 above and 14 below, following
    // the glow shifted down.
    return {side, side - dy, side, side + dy};
}

} // namespace

PrimaryButton::PrimaryButton(const QString& text, bool destructive, QWidget* parent)
    : GlowRoomButton(glowRoomOfCapsule(), parent), destructive_(destructive) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PrimaryButton::setDestructive(bool destructive) {
    destructive_ = destructive;
    update();
}

QSize PrimaryButton::sizeHint() const {
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    const QMargins margins = glowRoom();
    // For example, a 60-pixel label gives a width of 60 + 40 + 20 = 120 and a height of 34 + 6 +
    // 14 = 54.
    return {textWidth + static_cast<int>(2 * horizontalPadding) + margins.left() + margins.right(),
            static_cast<int>(capsuleHeight) + margins.top() + margins.bottom()};
}

QSize PrimaryButton::minimumSizeHint() const {
    // The minimum equals the hint, so layouts do not shrink the capsule below its label.
    return sizeHint();
}

QRectF PrimaryButton::capsuleRect() const {
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(glowRoom()));
    // The capsule spans the full inner width but keeps its fixed height, centred vertically when
    // the widget is taller.
    return {inner.left(), inner.center().y() - capsuleHeight / 2, inner.width(), capsuleHeight};
}

bool PrimaryButton::isLabelTruncated() const {
    const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(text());
    // Taking half the height keeps the label clear of the rounded ends: a 100-wide capsule allows
    // up to 83 points of label.
    return label > capsuleRect().width() - capsuleHeight / 2;
}

bool PrimaryButton::hitButton(const QPoint& pos) const {
    // The half-pixel shift tests the pixel's centre against the capsule outline.
    return shapes::capsule(capsuleRect()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void PrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const bool pressed = isDown();
    const ModuleTheme theme = ThemeScope::of(this);
    const QRectF capsule = capsuleRect();

    // Disabled wins over pressed: a disabled button is drawn at 0.4 opacity whatever its down
    // state.
    painter.setOpacity(!enabled ? 0.4 : (pressed ? 0.9 : 1.0));
    if (pressed) {
        // Scaling about the capsule's centre keeps the pressed capsule in place while it shrinks
        // to 97 %.
        painter.translate(capsule.center());
        painter.scale(0.97, 0.97);
        painter.translate(-capsule.center());
    }
    const QPainterPath shape = shapes::capsule(capsule);
    if (enabled) {
        const ColorPair glow = destructive_ ? palette::discard : theme.start;
        ShadowPainter::paint(painter, shape, glow.withOpacity(0.45), glowRadius, glowOffset);
    }
    if (destructive_) {
        painter.fillPath(shape,
                         shapes::vertical(destructiveTop.resolve(), destructiveBottom.resolve()));
    } else {
        painter.fillPath(shape, theme.gradient());
    }
    shapes::strokeInside(painter, capsule, {},
                         shapes::vertical(shapes::white(0.35), shapes::white(0.05)));
    painter.setFont(labelFont());
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, text());
    // The ring stands clear of the capsule, so that it shows against the theme's gradient.
    focusRing::paint(painter, *this, capsule.adjusted(-4, -4, 4, 4), {});
}

} // namespace brimvale

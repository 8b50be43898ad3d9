#include "design/surfaces/ScanButton.h"

#include "design/focus/FocusRing.h"

#include "design/style/Fonts.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Motion.h"
#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace brimvale {

namespace {

constexpr qreal buttonSide = 160;
constexpr qreal ringSide = 150;
constexpr qreal discSide = 124;
constexpr qreal labelWidth = 104;
constexpr qreal glowRadius = 24;
constexpr QPointF glowOffset{0, 8};
// Room for the disc's glow beyond the 160-point circle.
constexpr int extra = 14;

QFont labelFont() {
    return Fonts::system(17, QFont::Bold);
}

QMargins glowRoomOfDisc() {
    return {extra, extra, extra, extra + static_cast<int>(glowOffset.y())};
}

} // namespace

ScanButton::ScanButton(const QString& text, QWidget* parent)
    : GlowRoomButton(glowRoomOfDisc(), parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, [this] { animateScale(0.95); });
    connect(this, &QAbstractButton::released, this, [this] { animateScale(1.0); });
}

ScanButton::~ScanButton() = default;

QSize ScanButton::sizeHint() const {
    const QMargins room = glowRoom();
    const int side = static_cast<int>(buttonSide);
    return {side + room.left() + room.right(), side + room.top() + room.bottom()};
}

QSize ScanButton::minimumSizeHint() const {
    return sizeHint();
}

QRectF ScanButton::buttonRect() const {
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(glowRoom()));
    const QPointF centre = inner.center();
    return {centre.x() - buttonSide / 2, centre.y() - buttonSide / 2, buttonSide, buttonSide};
}

bool ScanButton::hitButton(const QPoint& pos) const {
    return shapes::circle(buttonRect()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void ScanButton::animateScale(qreal target) {
    if (!Motion::enabled()) {
        scale_ = target;
        update();
        return;
    }
    if (scaleAnimation_ == nullptr) {
        scaleAnimation_ = new QVariantAnimation(this);
        scaleAnimation_->setDuration(250);
        // A critically damped spring settles without overshoot.
        scaleAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(scaleAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toReal();
            update();
        });
    }
    scaleAnimation_->stop();
    scaleAnimation_->setStartValue(scale_);
    scaleAnimation_->setEndValue(target);
    scaleAnimation_->start();
}

void ScanButton::showEvent(QShowEvent* event) {
    GlowRoomButton::showEvent(event);
    if (!Motion::enabled()) {
        pulse_ = 0;
        return;
    }
    if (pulseAnimation_ == nullptr) {
        pulseAnimation_ = new QVariantAnimation(this);
        pulseAnimation_->setDuration(1800);
        pulseAnimation_->setStartValue(0.0);
        pulseAnimation_->setEndValue(1.0);
        pulseAnimation_->setEasingCurve(QEasingCurve::OutQuad);
        pulseAnimation_->setLoopCount(-1);
        connect(pulseAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            pulse_ = v.toReal();
            update();
        });
    }
    pulseAnimation_->start();
}

void ScanButton::hideEvent(QHideEvent* event) {
    if (pulseAnimation_ != nullptr) {
        pulseAnimation_->stop();
    }
    GlowRoomButton::hideEvent(event);
}

void ScanButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ModuleTheme theme = ThemeScope::of(this);
    const QRectF button = buttonRect();
    const QPointF centre = button.center();
    painter.translate(centre);
    painter.scale(scale_, scale_);
    painter.translate(-centre);

    // The pulse ring.
    {
        const qreal ringScale = 0.96 + (1.12 - 0.96) * pulse_;
        const QColor ring = theme.start.withOpacity(0.35 * (1.0 - pulse_));
        const qreal side = ringSide * ringScale;
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    }
    // The disc with its glow, gloss and border.
    const QRectF disc(centre.x() - discSide / 2, centre.y() - discSide / 2, discSide, discSide);
    const QPainterPath discShape = shapes::circle(disc);
    ShadowPainter::paint(painter, discShape, theme.start.withOpacity(0.6), glowRadius, glowOffset);
    painter.fillPath(discShape, theme.gradient());
    painter.fillPath(discShape, shapes::gloss(shapes::white(0.3)));
    shapes::strokeInside(painter, disc, {shapes::Outline::Kind::circle}, shapes::white(0.35));
    // The ring stands clear of the disc, so that it shows against the theme's gradient.
    focusRing::paint(painter, *this, disc.adjusted(-5, -5, 5, 5), {shapes::Outline::Kind::circle});
    // The label, wrapped within 104 points, lines centred.
    painter.setFont(labelFont());
    painter.setPen(Qt::white);
    const QRectF labelArea(centre.x() - labelWidth / 2, disc.top(), labelWidth, disc.height());
    painter.drawText(labelArea, Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace brimvale

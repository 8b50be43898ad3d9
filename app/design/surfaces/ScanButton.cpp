#include "design/surfaces/ScanButton.h"

#include "design/focus/FocusRing.h"

#include "design/style/Fonts.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Motion.h"
#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>

namespace brimvale {

namespace {

constexpr qreal buttonSide = 160;
constexpr qreal ringSide = 150;
constexpr qreal ringRestScale = 0.96;
constexpr qreal ringWidestScale = 1.12;
constexpr qreal ringPen = 2;
constexpr qreal discSide = 124;
constexpr qreal labelWidth = 104;
constexpr qreal glowRadius = 24;
constexpr QPointF glowOffset{0, 8};
// Room for the disc's glow beyond the 160-point circle.
constexpr int extra = 14;
// The ring's frames come 30 times a second: enough for a soft, slow ring.
constexpr std::chrono::milliseconds pulseFrame{33};

// The label's block must stay within the disc's inner part, where it is round enough to read.
constexpr qreal labelHeight = 84;

QRectF labelBounds(const QFont& font, const QString& text) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, labelWidth, 1000),
                                            Qt::AlignHCenter | Qt::TextWordWrap, text);
}

// Painting clips the label to its width: a line must keep off the edges to show whole.
constexpr qreal labelInset = 2;

bool labelFits(const QFont& font, const QString& text) {
    const QRectF bounds = labelBounds(font, text);
    return bounds.width() <= labelWidth - 2 * labelInset && bounds.height() <= labelHeight;
}

// Bold 17 points; a label with a word too long for the disc ("Applications") steps down to the
// largest size at which every word fits, 13 points at the least.
QFont labelFont(const QString& text) {
    // In half points, counted whole.
    for (int halfPoints = 34; halfPoints > 26; --halfPoints) {
        const QFont font = Fonts::system(halfPoints / 2.0, QFont::Bold);
        if (labelFits(font, text)) {
            return font;
        }
    }
    return Fonts::system(13, QFont::Bold);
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

QRect ScanButton::ringRect() const {
    // Half the pen and a pixel for antialiasing beyond the widest ring.
    const qreal half = ringSide * ringWidestScale / 2 + ringPen / 2 + 1;
    const QPointF centre = buttonRect().center();
    return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).toAlignedRect();
}

bool ScanButton::hitButton(const QPoint& pos) const {
    return shapes::circle(buttonRect()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

bool ScanButton::isPulsing() const {
    return pulseTimer_ != nullptr && pulseTimer_->isActive();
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

bool ScanButton::pulseAllowed() const {
    return Motion::enabled() && isVisible() && isActiveWindow();
}

void ScanButton::syncPulse() {
    if (!pulseAllowed()) {
        restPulse();
    } else if (!isPulsing()) {
        if (pulseTimer_ == nullptr) {
            pulseTimer_ = new QTimer(this);
            pulseTimer_->setInterval(pulseFrame);
            connect(pulseTimer_, &QTimer::timeout, this, &ScanButton::stepPulse);
        }
        pulseClock_.start();
        pulseTimer_->start();
    }
}

void ScanButton::restPulse() {
    if (pulseTimer_ != nullptr) {
        pulseTimer_->stop();
    }
    if (pulse_ != 0) {
        pulse_ = 0;
        update(ringRect());
    }
}

void ScanButton::stepPulse() {
    const qint64 elapsed = pulseClock_.elapsed();
    // Motion switched off while pulsing, or the beats are over: the ring goes back to rest.
    if (!Motion::enabled() || elapsed >= beats * beatMilliseconds) {
        restPulse();
        return;
    }
    const qreal within = static_cast<qreal>(elapsed % beatMilliseconds) / beatMilliseconds;
    pulse_ = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(within);
    update(ringRect());
}

void ScanButton::enterEvent(QEnterEvent* event) {
    GlowRoomButton::enterEvent(event);
    syncPulse();
}

bool ScanButton::event(QEvent* event) {
    const bool handled = GlowRoomButton::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        syncPulse();
    }
    return handled;
}

void ScanButton::showEvent(QShowEvent* event) {
    GlowRoomButton::showEvent(event);
    syncPulse();
}

void ScanButton::hideEvent(QHideEvent* event) {
    GlowRoomButton::hideEvent(event);
    syncPulse();
}

void ScanButton::changeEvent(QEvent* event) {
    GlowRoomButton::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        syncPulse();
    }
}

bool ScanButton::isLabelTruncated() const {
    return !labelFits(labelFont(text()), text());
}

const QPixmap& ScanButton::face() {
    const ModuleTheme theme = ThemeScope::of(this);
    const FaceKey key{size(), devicePixelRatioF(), theme.start.resolve().rgba(),
                      theme.end.resolve().rgba(), text()};
    if (key == faceKey_ && !face_.isNull()) {
        return face_;
    }
    faceKey_ = key;
    face_ = QPixmap((QSizeF(key.size) * key.pixelRatio).toSize());
    face_.setDevicePixelRatio(key.pixelRatio);
    face_.fill(Qt::transparent);
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc with its glow, gloss and border.
    const QPointF centre = buttonRect().center();
    const QRectF disc(centre.x() - discSide / 2, centre.y() - discSide / 2, discSide, discSide);
    const QPainterPath discShape = shapes::circle(disc);
    ShadowPainter::paint(painter, discShape, theme.start.withOpacity(0.6), glowRadius, glowOffset);
    painter.fillPath(discShape, theme.gradient());
    painter.fillPath(discShape, shapes::gloss(shapes::white(0.3)));
    shapes::strokeInside(painter, disc, {shapes::Outline::Kind::circle}, shapes::white(0.35));
    // The label, wrapped within 104 points, lines centred.
    painter.setFont(labelFont(key.text));
    painter.setPen(Qt::white);
    const QRectF labelArea(centre.x() - labelWidth / 2, disc.top(), labelWidth, disc.height());
    painter.drawText(labelArea, Qt::AlignCenter | Qt::TextWordWrap, key.text);
    return face_;
}

void ScanButton::paintEvent(QPaintEvent*) {
    const QPixmap& picture = face();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = buttonRect().center();
    if (scale_ != 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(centre);
        painter.scale(scale_, scale_);
        painter.translate(-centre);
    }
    // The pulse ring, beneath the disc's glow.
    const qreal ringScale = ringRestScale + (ringWidestScale - ringRestScale) * pulse_;
    const QColor ring = ThemeScope::of(this).start.withOpacity(0.35 * (1.0 - pulse_));
    const qreal side = ringSide * ringScale;
    painter.setPen(QPen(ring, ringPen));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    painter.drawPixmap(QPointF(0, 0), picture);
    // The ring stands clear of the disc, so that it shows against the theme's gradient.
    const QRectF disc(centre.x() - discSide / 2, centre.y() - discSide / 2, discSide, discSide);
    focusRing::paint(painter, *this, disc.adjusted(-5, -5, 5, 5), {shapes::Outline::Kind::circle});
}

} // namespace brimvale

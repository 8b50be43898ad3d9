/*
 * Draws a small spinner: a faint full ring with a darker quarter arc whose angle follows turn_.
 * The arc turns only while the widget is shown. showEvent starts a looping one-second animation
 * that writes turn_ and repaints, and hideEvent discards it, so a hidden spinner runs no timer.
 * With motion off no animation is made, and the arc stays still from twelve to three o'clock.
 */
#include "screens/photos/BusySpinner.h"

#include "design/style/Motion.h"
#include "design/style/Palette.h"

#include <QPainter>
#include <QVariantAnimation>

namespace brimvale {

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Checking animation_ keeps a second show without a hide in between from starting a second
    // animation.
    if (!Motion::enabled() || animation_) {
        return;
    }
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1000);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toReal();
        update();
    });
    animation_->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (animation_) {
        animation_->deleteLater();
        animation_ = nullptr;
    }
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(palette::primaryTextAt(0.12), 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette::ink2.resolve(), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are sixteenths of a degree, counterclockwise from three o'clock. As turn_ goes
    // from 0 to 0.25, the start moves from 90 to 0 degrees and the negative span draws clockwise,
    // so the quarter arc sweeps clockwise.
    painter.drawArc(ring, static_cast<int>((90 - turn_ * 360) * 16), -90 * 16);
}

} // namespace brimvale

/*
 * Draws a faint full ring with a 100° arc on top, placed by turn_. turn_ is fed by a looping
 * animation from 0 to 1 that lasts one second. The animation runs only while the widget is shown
 * and Motion::enabled() holds.
 */
#include "screens/applications/BusySpinner.h"

#include "design/style/Motion.h"
#include "design/style/Palette.h"

#include <QPainter>
#include <QVariantAnimation>

namespace brimvale {

BusySpinner::BusySpinner(int side, QWidget* parent)
    : QWidget(parent), side_(side), animation_(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(1000);
    // A loop count of -1 repeats the animation until hideEvent stops it.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toReal();
        update();
    });
}

QSize BusySpinner::sizeHint() const {
    return {side_, side_};
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With motion off, turn_ keeps its last value, so the arc stays still; at 0 it starts from 12
    // o'clock.
    if (Motion::enabled()) {
        animation_->start();
    }
}

void BusySpinner::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width is an eighth of the side, for example 2 for 16. The box is inset by that
    // width, so the stroke stays inside the widget.
    const qreal width = side_ / 8.0;
    const QRectF box = QRectF(rect()).adjusted(width, width, -width, -width);
    painter.setPen(QPen(palette::primaryTextAt(0.12), width));
    painter.drawEllipse(box);
    QPen arc(palette::ink2.resolve(), width);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts angles anticlockwise from 3 o'clock in sixteenths of a degree.
    const int start = static_cast<int>((90 - turn_ * 360) * 16);
    painter.drawArc(box, start, -100 * 16);
}

} // namespace brimvale

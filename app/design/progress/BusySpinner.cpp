/*
 * Draws a twelve-spoke spinner whose darkest spoke steps round once a second while the widget is
 * shown. showEvent creates a looping animation over 0 to 12, and each change of its integer value
 * moves step_ and repaints. hideEvent stops and discards the animation, so nothing runs while the
 * widget is hidden. With motion off no animation is made and step_ stays at 0.
 */
#include "design/progress/BusySpinner.h"

#include "design/style/Motion.h"
#include "design/text/TextView.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int spokes = 12;

} // namespace

BusySpinner::BusySpinner(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BusySpinner::sizeHint() const {
    return {side_, side_};
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the widget again while it is already turning keeps the one animation.
    if (!Motion::enabled() || turning_ != nullptr) {
        return;
    }
    turning_ = new QVariantAnimation(this);
    turning_->setStartValue(0);
    turning_->setEndValue(spokes);
    turning_->setDuration(1000);
    turning_->setLoopCount(-1);
    connect(turning_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The end value 12 folds back to 0, and the widget repaints only when the step changes,
        // about twelve times a second, not on every animation frame.
        const int step = value.toInt() % spokes;
        if (step != step_) {
            step_ = step;
            update();
        }
    });
    turning_->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (turning_ != nullptr) {
        turning_->stop();
        turning_->deleteLater();
        turning_ = nullptr;
    }
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor color = TextView::inheritedColor(this);
    // The pen width grows with the side but never drops below 1.5 pixels; at side 16 it is 1.6.
    QPen pen(color, std::max(1.5, side / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is the darkest; the ones behind it fade.
        const int age = (step_ - i + spokes) % spokes;
        color.setAlphaF(static_cast<float>(1.0 - 0.75 * age / spokes));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokes);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.restore();
    }
}

} // namespace brimvale

/*
 * Draws a faint full circle with a brighter 100-degree arc that turns 30 degrees on each 50 ms
 * tick, one full turn per 12 ticks (600 ms). The timer runs only while the widget is shown, and
 * only when motion is enabled; otherwise the arc stays still.
 */
#include "screens/performance/BusySpinner.h"

#include "design/style/Motion.h"
#include "design/text/TextView.h"

#include <QPainter>

namespace brimvale {

BusySpinner::BusySpinner(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(side, side);
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent*) {
    if (Motion::enabled()) {
        timer_.start();
    }
}

void BusySpinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is an eighth of the side but at least 1.5, so a side of 16 gives a stroke of 2.
    const qreal pen = std::max(1.5, side_ / 8.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor colour = TextView::inheritedColor(this);
    colour.setAlphaF(0.2);
    painter.setPen(QPen(colour, pen));
    painter.drawEllipse(box);
    colour.setAlphaF(0.75);
    painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt's arc angles are sixteenths of a degree. The arc starts at 12 o'clock minus the current
    // angle and spans 100 degrees clockwise.
    painter.drawArc(box, (90 - angle_) * 16, -100 * 16);
}

} // namespace brimvale

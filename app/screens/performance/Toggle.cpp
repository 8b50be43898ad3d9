#include "screens/performance/Toggle.h"

#include "design/style/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace brimvale {

Toggle::Toggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Toggle::nextCheckState() {
    // The switch keeps showing the item's state until the change is made.
    emit requested(!isChecked());
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF track =
        QRectF(0, 0, 32, 18).translated((width() - 32) / 2.0, (height() - 18) / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(track, 9, 9);
    painter.fillPath(shape, isChecked() ? palette().color(QPalette::Highlight)
                                        : palette::primaryTextAt(0.15));
    const qreal knob = 14;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace brimvale

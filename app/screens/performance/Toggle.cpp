#include "screens/performance/Toggle.h"

#include "design/focus/FocusRing.h"
#include "design/focus/InView.h"
#include "design/style/Palette.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace {

constexpr qreal trackWidth = 32;
constexpr qreal trackHeight = 18;
// Room around the track for the focus ring.
constexpr qreal ringGap = 4;

} // namespace

Toggle::Toggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Toggle::nextCheckState() {
    // The switch keeps showing the item's state until the change is made.
    emit requested(!isChecked());
}

void Toggle::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    inView::bring(*this);
}

void Toggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        // Where the switch lies once the layouts waiting to run have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (event->key() == Qt::Key_Space && !inView::whole(*this)) {
        // A switch the user cannot see does not act: it comes into view for a second press.
        inView::bring(*this);
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF track =
        QRectF(0, 0, trackWidth, trackHeight)
            .translated((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(shape, isChecked() ? palette().color(QPalette::Highlight)
                                        : palette::primaryTextAt(0.15));
    const qreal knob = 14;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    focusRing::paint(painter, *this, track.adjusted(-ringGap, -ringGap, ringGap, ringGap),
                     {shapes::Outline::Kind::capsule});
}

} // namespace brimvale

/*
 * Draws a ring of coloured arcs over a track, one arc per fraction, with an optional child widget
 * centred in the middle. starts() turns the fractions into running start positions, which
 * paintEvent converts to Qt's angles. circleRect() insets the circle so the strokes stay inside
 * the widget, and resizeEvent re-centres the child each time the ring is resized.
 */
#include "design/progress/Ring.h"

#include "design/style/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace brimvale {

Ring::Ring(std::vector<Fraction> fractions, qreal lineWidth, QWidget* center, QWidget* parent)
    : QWidget(parent), fractions_(std::move(fractions)), lineWidth_(lineWidth), center_(center) {
    if (center_ != nullptr) {
        // Reparenting makes the centre widget a child of the ring, so it paints over the arcs.
        center_->setParent(this);
    }
}

void Ring::setFractions(std::vector<Fraction> fractions) {
    fractions_ = std::move(fractions);
    update();
}

std::vector<qreal> Ring::starts(const std::vector<Fraction>& fractions) {
    std::vector<qreal> result;
    result.reserve(fractions.size());
    qreal start = 0;
    for (const auto& fraction : fractions) {
        result.push_back(start);
        // Example: fractions 0.25, 0.5 and 0.25 give starts 0, 0.25 and 0.75.
        start += fraction.first;
    }
    return result;
}

QRectF Ring::circleRect() const {
    // Taking off one full line width leaves half a stroke on each side. A 100-pixel widget with
    // line width 10 gets a 90-pixel circle whose strokes reach out 5 pixels, exactly to the edge.
    const qreal side = std::min(width(), height()) - lineWidth_;
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

void Ring::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (center_ != nullptr) {
        // The centre widget is capped at the ring's size, so it never spills outside.
        const QSize size = center_->sizeHint().boundedTo(this->size());
        center_->setGeometry(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
}

void Ring::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette::sunk.resolve(), lineWidth_));
    painter.drawEllipse(circle);
    const std::vector<qreal> begin = starts(fractions_);
    for (std::size_t i = 0; i < fractions_.size(); ++i) {
        const qreal part = fractions_[i].first;
        // Zero and negative fractions draw no arc.
        if (part <= 0) {
            continue;
        }
        QPainterPath arc;
        // Converts parts of a turn, counted clockwise from 12 o'clock, to Qt's degrees, counted
        // counter-clockwise from 3 o'clock. Start 0.25 gives 0°, which is 3 o'clock, and the
        // negative span then runs clockwise.
        const qreal qtStart = 90.0 - 360.0 * begin[i];
        arc.arcMoveTo(circle, qtStart);
        arc.arcTo(circle, qtStart, -360.0 * part);
        painter.setPen(QPen(fractions_[i].second.resolve(), lineWidth_, Qt::SolidLine, Qt::FlatCap,
                            Qt::MiterJoin));
        painter.drawPath(arc);
    }
}

} // namespace brimvale

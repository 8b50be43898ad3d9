/*
 * Draws the CPU history as a polyline. setValues stores a new series and repaints only when it
 * differs from the last one. points maps the values into the widget's box, and paintEvent strokes
 * the result.
 */
#include "shell/tray/Sparkline.h"

#include "design/style/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {

Sparkline::Sparkline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(lineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through to the gauge cell underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Sparkline::setValues(std::vector<double> values) {
    if (values != values_) {
        values_ = std::move(values);
        update();
    }
}

std::vector<QPointF> Sparkline::points(const std::vector<double>& values, const QSizeF& size) {
    if (values.size() < 2) {
        return {};
    }
    // Holding the peak at 0.05 or more keeps an idle history flat: values of 0.01 at height 18 sit
    // at y 14.4, not at the top.
    const double peak = std::max(*std::max_element(values.begin(), values.end()), 0.05);
    // For example, 5 values across a width of 120 give a step of 30, so x runs 0, 30, 60, 90, 120.
    const double step = size.width() / static_cast<double>(values.size() - 1);
    std::vector<QPointF> corners;
    corners.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        corners.emplace_back(static_cast<double>(i) * step,
                             size.height() * (1.0 - values[i] / peak));
    }
    return corners;
}

QSize Sparkline::sizeHint() const {
    return {120, lineHeight};
}

void Sparkline::paintEvent(QPaintEvent*) {
    const std::vector<QPointF> corners = points(values_, QSizeF(size()));
    if (corners.empty()) {
        return;
    }
    QPainterPath path(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        path.lineTo(corners[i]);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat caps and miter joins with a limit of 10 keep sharp peaks pointed rather than rounded
    // off.
    QPen pen(palette::amber.resolve(), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace brimvale

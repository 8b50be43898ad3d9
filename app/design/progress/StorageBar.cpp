/*
 * Draws a horizontal bar split into coloured segments, each as wide as its value's share of a
 * total, over a rounded track that shows what is left. segmentRects is a pure function of the
 * segments, the total and a size, so paintEvent and any other caller get the same layout.
 * paintEvent clips to the capsule, fills the track, then fills each segment's rectangle in order
 * from the left. setSegments replaces the data and only schedules a repaint.
 */
#include "design/progress/StorageBar.h"

#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr qreal gap = metrics::space::xxs;

} // namespace

StorageBar::StorageBar(std::vector<Segment> segments, qreal total, qreal height, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), total_(total), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::ceil(height)));
}

void StorageBar::setSegments(std::vector<Segment> segments, qreal total) {
    segments_ = std::move(segments);
    total_ = total;
    update();
}

std::vector<QRectF> StorageBar::segmentRects(const std::vector<Segment>& segments, qreal total,
                                             const QSizeF& size) {
    std::vector<QRectF> rects;
    rects.reserve(segments.size());
    // A total below 1 counts as 1, so a zero or negative total never divides by zero.
    const qreal whole = std::max<qreal>(1, total);
    qreal x = 0;
    for (const Segment& segment : segments) {
        // Each share gives up one gap at its right end. For example, at width 200, total 100 and a
        // 2-point gap, a value of 50 gives 200 * 50 / 100 - 2 = 98, and the next segment starts at
        // 100. A share narrower than the gap clamps to 0, but x still moves on by the gap.
        const qreal width = std::max<qreal>(0, size.width() * segment.value / whole - gap);
        rects.emplace_back(x, 0, width, size.height());
        x += width + gap;
    }
    return rects;
}

QSize StorageBar::sizeHint() const {
    return {200, static_cast<int>(std::ceil(height_))};
}

void StorageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget's height is height_ rounded up, so the bar is centred in the extra fraction of a
    // pixel.
    const QRectF bar(0, (height() - height_) / 2, width(), height_);
    const QPainterPath capsule = shapes::capsule(bar);
    // The clip rounds the ends of the first and last segments to the capsule and cuts off any
    // segments whose values add up to more than the total.
    painter.setClipPath(capsule);
    painter.fillPath(capsule, palette::sunk.resolve());
    painter.translate(bar.topLeft());
    const auto rects = segmentRects(segments_, total_, bar.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        painter.fillRect(rects[i], segments_[i].color.resolve());
    }
}

} // namespace brimvale

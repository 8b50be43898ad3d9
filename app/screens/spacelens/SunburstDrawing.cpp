/*
 * Turns the chart's segments into pixels. It resolves the palette into concrete colours, fills and
 * outlines each segment's shape, and renders a whole set of segments into a transparent image that
 * can be made away from the GUI thread and shown later. paintSegment takes a hovered flag so a
 * single segment can also be painted on its own.
 */
#include "screens/spacelens/SunburstDrawing.h"

#include "design/style/Palette.h"

#include <QPainter>

#include <cmath>

namespace brimvale::sunburst {

Colours Colours::resolved() {
    // The outline takes the canvas colour; the children array starts default-constructed and is
    // filled slot by slot below.
    Colours colours{palette::canvas.resolve(), {}};
    for (std::size_t i = 0; i < colours.children.size(); ++i) {
        colours.children[i] = color(static_cast<int>(i)).resolve();
    }
    return colours;
}

void paintSegment(QPainter& painter, const Segment& segment, const QSizeF& area,
                  const Colours& colours, bool hovered) {
    const auto count = static_cast<int>(colours.children.size());
    // The double modulo keeps the index in range even when colorIndex is negative: with 8 colours,
    // -3 gives (-3 % 8 + 8) % 8 = 5.
    QColor fill =
        colours.children[static_cast<std::size_t>(((segment.colorIndex % count) + count) % count)];
    // Hovering multiplies the ring's opacity, so a hovered outer segment ends at 0.55 × 0.75 ≈
    // 0.41.
    qreal opacity = segment.depth == 0 ? 1.0 : 0.55;
    if (hovered) {
        opacity *= 0.75;
    }
    fill.setAlphaF(static_cast<float>(opacity));
    QPen outline(colours.outline, 1.5);
    outline.setJoinStyle(Qt::MiterJoin);
    const QPainterPath path = shape(segment, area);
    painter.fillPath(path, fill);
    painter.strokePath(path, outline);
}

QImage drawing(const std::vector<Segment>& segments, const QSizeF& area, qreal ratio,
               const Colours& colours) {
    // Rounded up so a fractional device size still covers the whole area: 100.3 × 1.5 = 150.45
    // becomes 151 pixels.
    QImage image(static_cast<int>(std::ceil(area.width() * ratio)),
                 static_cast<int>(std::ceil(area.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in logical units, so shape() gets the same area as on
    // screen.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& segment : segments) {
        paintSegment(painter, segment, area, colours, false);
    }
    return image;
}

} // namespace brimvale::sunburst

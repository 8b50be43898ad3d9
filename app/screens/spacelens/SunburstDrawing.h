#pragma once

#include "screens/spacelens/SunburstGeometry.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <array>
#include <vector>

class QPainter;

namespace brimvale::sunburst {

// The colours of a chart as the appearance shown resolves them: the outline between segments
// (the canvas) and the children's colours. Resolved on the GUI thread, then used on any.
struct Colours {
    QColor outline;
    std::array<QColor, 8> children;

    static Colours resolved();
    bool operator==(const Colours&) const = default;
};

// Paints one segment in `area`: filled in its child's colour, full on the inner ring and fainter
// outside, fainter still when hovered, then outlined. Any thread.
void paintSegment(QPainter& painter, const Segment& segment, const QSizeF& area,
                  const Colours& colours, bool hovered);

// The segments painted in order, none hovered, over a transparent image of `area` at `ratio`
// device pixels per pixel. Reads only the segments' places and colour indices, never their
// nodes. Any thread.
QImage drawing(const std::vector<Segment>& segments, const QSizeF& area, qreal ratio,
               const Colours& colours);

} // namespace brimvale::sunburst

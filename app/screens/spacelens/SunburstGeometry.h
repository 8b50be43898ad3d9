#pragma once

#include "design/style/ColorPair.h"
#include "host/spacelens/SpaceNode.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale::sunburst {

// One drawn arc of the chart: a child of the folder shown (depth 0, inner ring) or a grandchild
// (depth 1, outer ring), from `start` to `end` as fractions of the full circle, clockwise from
// straight above the centre.
struct Segment {
    std::shared_ptr<ferrow::SpaceNode> node;
    double start = 0;
    double end = 0;
    int depth = 0;
    // The position, among the folder's children, of the child the segment belongs to.
    int colorIndex = 0;
};

// Arcs of at most this share of the folder are not drawn; their room stays empty.
inline constexpr double smallestShare = 0.002;

// The segments of a folder: each child followed by its own children, every arc measured against
// the folder's size (at least 1 byte), in the children's stored order.
std::vector<Segment> segments(const ferrow::SpaceNode& folder);

// A move of the keyboard focus between segments: to the previous or next segment of the same
// ring (counter-clockwise, clockwise, wrapping round), out to the first segment of the outer ring
// inside the focused one, or in to the inner segment holding it.
enum class Step { previous, next, outward, inward };

// The segment a step leads to from `segments[from]`: its index, `from` itself when the step leads
// nowhere, and -1 when there are no segments (a `from` out of range starts at the first).
int stepped(const std::vector<Segment>& segments, int from, Step step);

// A ring's radii as fractions of the chart's radius.
struct Ring {
    double inner;
    double outer;
};
Ring ring(int depth);

// The chart's centre and radius in an area: the centre of the area and half its shorter side.
QPointF centre(const QSizeF& area);
double radius(const QSizeF& area);

// The fraction of the circle a point lies at, and how far from the centre.
struct Polar {
    double fraction;
    double distance;
};
Polar polar(const QPointF& point, const QSizeF& area);
// The point at a fraction of the circle and a distance from the centre (the inverse of polar).
QPointF pointAt(double fraction, double distance, const QSizeF& area);

// The first segment under a point, if any.
std::optional<Segment> hit(const QPointF& point, const QSizeF& area,
                           const std::vector<Segment>& segments);

// The segment's annular sector in an area.
QPainterPath shape(const Segment& segment, const QSizeF& area);

// The colours of the children, repeated after the eighth.
const std::array<ColorPair, 8>& palette();
ColorPair color(int index);

} // namespace brimvale::sunburst

/*
 * Lays the chart out in polar terms. It builds a flat list of segments from a folder, maps points
 * to and from fractions of the circle, finds the segment under a point, turns a segment into a
 * painter path, and moves keyboard focus through the list. Every function measures angles as
 * fractions of a clockwise turn from twelve o'clock, and radii as fractions of half the area's
 * shorter side. Stepping and hit testing rely on the list's order, in which each inner child is
 * followed by its outer grandchildren.
 */
#include "screens/spacelens/SunburstGeometry.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace brimvale::sunburst {

std::vector<Segment> segments(const ferrow::SpaceNode& folder) {
    std::vector<Segment> list;
    // Clamped to 1 so an empty folder divides by 1 rather than 0; every share is measured against
    // the folder's own size, not against the sum of its children.
    const double total = static_cast<double>(std::max<std::int64_t>(folder.size, 1));
    double cursor = 0;
    int index = 0;
    for (const auto& child : folder.children) {
        const double share = static_cast<double>(child->size) / total;
        // A child at or under the threshold drops all its grandchildren too, but the cursor still
        // advances below, so the arcs after it keep their place.
        if (share > smallestShare) {
            // The colorIndex is the child's position among all children, skipped ones included, so
            // the colour follows the stored order.
            list.push_back({child, cursor, cursor + share, 0, index});
            double outer = cursor;
            for (const auto& grandchild : child->children) {
                const double part = static_cast<double>(grandchild->size) / total;
                if (part > smallestShare) {
                    list.push_back({grandchild, outer, outer + part, 1, index});
                }
                // This advances past skipped grandchildren too, so each grandchild keeps its true
                // offset: for a child at 0.2 with parts 0.05, 0.001 and 0.1, the outer arcs are
                // 0.2–0.25 and 0.251–0.351.
                outer += part;
            }
        }
        cursor += share;
        ++index;
    }
    return list;
}

int stepped(const std::vector<Segment>& segments, int from, Step step) {
    const int count = static_cast<int>(segments.size());
    if (count == 0) {
        return -1;
    }
    if (from < 0 || from >= count) {
        return 0;
    }
    const Segment& at = segments[static_cast<std::size_t>(from)];
    // The segments of a ring follow each other clockwise in the list (each child before its own
    // children): the ring's indices in that order.
    std::vector<int> ringOf;
    for (int i = 0; i < count; ++i) {
        if (segments[static_cast<std::size_t>(i)].depth == at.depth) {
            ringOf.push_back(i);
        }
    }
    // The segment at from is always in ringOf, since its own depth was collected, so place is a
    // valid position.
    const auto place = std::ranges::find(ringOf, from) - ringOf.begin();
    const auto size = static_cast<std::ptrdiff_t>(ringOf.size());
    switch (step) {
    case Step::previous:
        // Adding size before subtracting keeps the wrap non-negative: from place 0 of 5, the step
        // goes to place 4.
        return ringOf[static_cast<std::size_t>((place + size - 1) % size)];
    case Step::next:
        return ringOf[static_cast<std::size_t>((place + 1) % size)];
    case Step::outward:
        // The first outer segment with the same colorIndex is the first drawn grandchild of the
        // same child; a child with none, or an outer segment, keeps the focus where it is.
        for (int i = 0; i < count; ++i) {
            const Segment& each = segments[static_cast<std::size_t>(i)];
            if (each.depth == at.depth + 1 && each.colorIndex == at.colorIndex) {
                return i;
            }
        }
        return from;
    case Step::inward:
        // An inner segment looks for depth -1, finds nothing, and stays put.
        for (int i = 0; i < count; ++i) {
            const Segment& each = segments[static_cast<std::size_t>(i)];
            if (each.depth == at.depth - 1 && each.colorIndex == at.colorIndex) {
                return i;
            }
        }
        return from;
    }
    return from;
}

Ring ring(int depth) {
    return depth == 0 ? Ring{0.36, 0.66} : Ring{0.68, 0.98};
}

QPointF centre(const QSizeF& area) {
    return {area.width() / 2, area.height() / 2};
}

double radius(const QSizeF& area) {
    return std::min(area.width(), area.height()) / 2;
}

Polar polar(const QPointF& point, const QSizeF& area) {
    const double dx = point.x() - area.width() / 2;
    const double dy = point.y() - area.height() / 2;
    // atan2 counts from three o'clock with y pointing down, so adding 90 moves zero to twelve;
    // angles between nine and twelve come out negative and wrap into 270–360.
    double angle = qRadiansToDegrees(std::atan2(dy, dx)) + 90;
    if (angle < 0) {
        angle += 360;
    }
    return {angle / 360, std::sqrt(dx * dx + dy * dy)};
}

QPointF pointAt(double fraction, double distance, const QSizeF& area) {
    const double angle = qDegreesToRadians(fraction * 360 - 90);
    return centre(area) + QPointF(std::cos(angle) * distance, std::sin(angle) * distance);
}

std::optional<Segment> hit(const QPointF& point, const QSizeF& area,
                           const std::vector<Segment>& segments) {
    const Polar where = polar(point, area);
    const double r = radius(area);
    for (const auto& segment : segments) {
        const Ring band = ring(segment.depth);
        // The start is inclusive and the end exclusive, so a point on a shared border belongs to
        // one segment only; the first match in list order wins.
        if (band.inner * r <= where.distance && where.distance <= band.outer * r &&
            segment.start <= where.fraction && where.fraction < segment.end) {
            return segment;
        }
    }
    return std::nullopt;
}

QPainterPath shape(const Segment& segment, const QSizeF& area) {
    const Ring band = ring(segment.depth);
    const double r = radius(area);
    const QPointF c = centre(area);
    const double outer = band.outer * r;
    const double inner = band.inner * r;
    const QRectF outerBox(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    // Qt's arcs turn counter-clockwise from three o'clock; the chart's fractions turn clockwise
    // from twelve.
    const double startAngle = 90 - segment.start * 360;
    const double sweep = (segment.end - segment.start) * 360;
    QPainterPath path;
    path.arcMoveTo(outerBox, startAngle);
    // The negative sweep traces the outer arc clockwise, and the inner arc comes back
    // counter-clockwise; each arcTo draws a straight radial line from the current point to its
    // arc's start.
    path.arcTo(outerBox, startAngle, -sweep);
    path.arcTo(innerBox, startAngle - sweep, sweep);
    path.closeSubpath();
    return path;
}

const std::array<ColorPair, 8>& palette() {
    static const std::array<ColorPair, 8> colours{
        ColorPair{0xE8901A, 0xF2A43A}, ColorPair{0x2F6FE0, 0x5B93FF}, ColorPair{0x16874A, 0x3DCB80},
        ColorPair{0x8C5BD8, 0xA889F0}, ColorPair{0xD2392B, 0xFF6B5B}, ColorPair{0x1F9AA8, 0x4CC6D3},
        ColorPair{0xB98A1B, 0xE2B84A}, ColorPair{0x6F7581, 0x9AA1AD}};
    return colours;
}

ColorPair color(int index) {
    const int size = static_cast<int>(palette().size());
    // The same wrap as in paintSegment, so negative or large indices cycle through the eight
    // pairs.
    return palette()[static_cast<std::size_t>(((index % size) + size) % size)];
}

} // namespace brimvale::sunburst

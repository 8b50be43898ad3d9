/*
 * Builds the filled outlines of the symbols the program draws itself, each in the unit square.
 * `draws` lists the names that `scaledPath` has a branch for. `scaledPath` builds each symbol at
 * 100 times scale from stroked lines and filled shapes, joined with union and subtraction.
 * `unitPath` scales the result back down. The stroke width is `baseStroke` times the caller's
 * weight factor.
 */
#include "design/symbols/SymbolPainters.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace brimvale::symbolpainters {

namespace {

// Stroke width as a fraction of the unit square at weight 1; a weight of 1.35 gives 0.1215.
constexpr qreal baseStroke = 0.09;
// Paths are built at this scale and brought back to the unit square at the end: the outline
// operations flatten curves by absolute distances, which would be coarse at unit scale.
constexpr qreal scale = 100;

QPainterPath big(const QPainterPath& path) {
    return QTransform::fromScale(scale, scale).map(path);
}

// Takes the line and width in unit coordinates and scales both up. `simplified` merges the
// stroke's overlapping pieces into one outline, so later unions and subtractions act on a single
// shape.
QPainterPath stroked(const QPainterPath& line, qreal width, Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width * scale);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(big(line)).simplified();
}

// Fills 0.1 to 0.9 with corner radius 0.18, returned already at large scale, so it may only be
// combined with other large-scale paths.
QPainterPath roundedSquare() {
    QPainterPath square;
    square.addRoundedRect(QRectF(0.1, 0.1, 0.8, 0.8), 0.18, 0.18);
    return big(square);
}

// A check mark polyline inside a square of `side` whose top-left corner is (`left`, `top`), kept
// at unit scale because `stroked` scales it. For example, (0.27, 0.28, 0.46) starts at (0.293,
// 0.533).
QPainterPath checkLine(qreal left, qreal top, qreal side) {
    QPainterPath check;
    check.moveTo(left + 0.05 * side, top + 0.55 * side);
    check.lineTo(left + 0.38 * side, top + 0.86 * side);
    check.lineTo(left + 0.95 * side, top + 0.14 * side);
    return check;
}

QPainterPath circle(qreal radius) {
    QPainterPath path;
    path.addEllipse(QPointF(0.5, 0.5), radius, radius);
    return big(path);
}

// A band of `width` centred on `radius`; ring(0.42, 0.09) spans radii 0.375 to 0.465.
QPainterPath ring(qreal radius, qreal width) {
    return circle(radius + width / 2).subtracted(circle(radius - width / 2));
}

} // namespace

// Each listed name has a matching branch in `scaledPath`.
bool draws(const QString& name) {
    static const QStringList names{QStringLiteral("circle.circle"),
                                   QStringLiteral("circle.dotted"),
                                   QStringLiteral("square"),
                                   QStringLiteral("checkmark.square.fill"),
                                   QStringLiteral("minus.square.fill"),
                                   QStringLiteral("checkmark"),
                                   QStringLiteral("chevron.right"),
                                   QStringLiteral("minus")};
    return names.contains(name);
}

// Every branch returns a path at large scale; an unknown name gives an empty path.
QPainterPath scaledPath(const QString& name, qreal weight) {
    const qreal stroke = baseStroke * weight;
    if (name == QLatin1String("circle.circle")) {
        return ring(0.42, stroke).united(ring(0.2, stroke));
    }
    if (name == QLatin1String("circle.dotted")) {
        QPainterPath dots;
        constexpr int count = 12;
        for (int i = 0; i < count; ++i) {
            // Twelve dots 30° apart on a circle of radius 0.4, each of radius 0.55 × stroke (about
            // 0.05 at weight 1).
            const qreal angle = 2 * std::numbers::pi * i / count;
            dots.addEllipse(QPointF(0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)),
                            stroke * 0.55, stroke * 0.55);
        }
        return big(dots);
    }
    if (name == QLatin1String("square")) {
        QPainterPath outline;
        // Inset by half a stroke, so the stroke's outer edge and outer corner radius land on the
        // same 0.1 to 0.9 square, with radius 0.18, as `roundedSquare`. Flat caps suit the closed
        // outline.
        outline.addRoundedRect(
            QRectF(0.1 + stroke / 2, 0.1 + stroke / 2, 0.8 - stroke, 0.8 - stroke),
            0.18 - stroke / 2, 0.18 - stroke / 2);
        return stroked(outline, stroke, Qt::FlatCap);
    }
    if (name == QLatin1String("checkmark.square.fill")) {
        // The check mark is cut out of the filled square, so whatever lies behind shows through
        // the mark.
        return roundedSquare().subtracted(stroked(checkLine(0.27, 0.28, 0.46), stroke * 1.1));
    }
    if (name == QLatin1String("minus.square.fill")) {
        QPainterPath bar;
        bar.moveTo(0.3, 0.5);
        bar.lineTo(0.7, 0.5);
        return roundedSquare().subtracted(stroked(bar, stroke * 1.1));
    }
    if (name == QLatin1String("checkmark")) {
        return stroked(checkLine(0.12, 0.16, 0.76), stroke * 1.25);
    }
    if (name == QLatin1String("chevron.right")) {
        QPainterPath chevron;
        chevron.moveTo(0.36, 0.16);
        chevron.lineTo(0.68, 0.5);
        chevron.lineTo(0.36, 0.84);
        return stroked(chevron, stroke * 1.25);
    }
    if (name == QLatin1String("minus")) {
        QPainterPath bar;
        bar.moveTo(0.18, 0.5);
        bar.lineTo(0.82, 0.5);
        return stroked(bar, stroke * 1.25);
    }
    return {};
}

QPainterPath unitPath(const QString& name, qreal weight) {
    // Divides by the same `scale` that `big` multiplied by.
    return QTransform::fromScale(1 / scale, 1 / scale).map(scaledPath(name, weight));
}

} // namespace brimvale::symbolpainters

#include "design/style/ShadowPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace brimvale {
namespace {

TEST(ShadowPainterTest, BlurFadesOutwardsFromTheShape) {
    QPainterPath square;
    square.addRect(0, 0, 40, 40);
    const auto rendered = ShadowPainter::render(square, QColor(255, 0, 0), 10);
    auto alphaAt = [&](qreal x, qreal y) {
        return qAlpha(rendered.image.pixel(QPoint(static_cast<int>(x - rendered.topLeft.x()),
                                                  static_cast<int>(y - rendered.topLeft.y()))));
    };
    EXPECT_GT(alphaAt(20, 20), 240);       // deep inside: full
    EXPECT_NEAR(alphaAt(40, 20), 128, 20); // on the edge: about half
    EXPECT_LT(alphaAt(46, 20), alphaAt(40, 20));
    EXPECT_LT(alphaAt(52, 20), 10); // beyond the radius: almost nothing
    EXPECT_EQ(qRed(rendered.image.pixel(QPoint(static_cast<int>(20 - rendered.topLeft.x()),
                                               static_cast<int>(20 - rendered.topLeft.y())))),
              qAlpha(rendered.image.pixel(QPoint(static_cast<int>(20 - rendered.topLeft.x()),
                                                 static_cast<int>(20 - rendered.topLeft.y())))));
}

TEST(ShadowPainterTest, PaintsAtTheOffsetAndNothingWhenClear) {
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainterPath square;
    square.addRect(30, 30, 20, 20);
    {
        QPainter painter(&canvas);
        ShadowPainter::paint(painter, square, QColor(0, 0, 0, 0), 6, QPointF(0, 10));
    }
    EXPECT_EQ(qAlpha(canvas.pixel(40, 50)), 0);
    {
        QPainter painter(&canvas);
        ShadowPainter::paint(painter, square, QColor(0, 0, 255), 6, QPointF(0, 10));
    }
    // The shadow's middle moved 10 down: (40, 50) lies inside it, (40, 26) above its reach.
    EXPECT_GT(qAlpha(canvas.pixel(40, 50)), 200);
    EXPECT_LT(qAlpha(canvas.pixel(40, 32)), qAlpha(canvas.pixel(40, 50)));
    EXPECT_EQ(qAlpha(canvas.pixel(40, 26)), 0);
    EXPECT_EQ(ShadowPainter::reach(10, QPointF(0, 4)), 14);
}

// Across a long straight edge the blur is a Gaussian of sigma radius / 2: its alpha at a distance
// d outside the edge is the share of a normal distribution beyond d / sigma. Narrow blurs are
// computed at full resolution, wide ones at half; both must follow it.
TEST(ShadowPainterTest, AnEdgeFadesAsAGaussianAtEveryRadius) {
    for (const qreal radius : {10.0, 24.0, 40.0}) {
        SCOPED_TRACE(radius);
        QPainterPath block;
        block.addRect(0, 0, 400, 400);
        const auto rendered = ShadowPainter::render(block, QColor(0, 0, 255), radius);
        const qreal sigma = radius / 2;
        for (const qreal steps : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0}) {
            SCOPED_TRACE(steps);
            // The pixel nearest `steps` sigmas outside the right edge, half way down, and how
            // far outside the edge its centre lies.
            const int column =
                static_cast<int>(std::floor(400 + steps * sigma - rendered.topLeft.x()));
            const QPoint at(column, static_cast<int>(200 - rendered.topLeft.y()));
            const qreal distance = rendered.topLeft.x() + column + 0.5 - 400;
            const double expected = 255 * 0.5 * std::erfc(distance / sigma / std::sqrt(2.0));
            EXPECT_NEAR(qAlpha(rendered.image.pixel(at)), expected, 10);
        }
    }
}

} // namespace
} // namespace brimvale

/*
 * Tests the progress widgets. ScanningView derives an arc length and a percentage from an optional
 * ScanProgress, elides its message and paints a ring. Ring draws consecutive coloured arcs over a
 * sunk track, and StorageBar lays out and paints its segments. Painted output is checked by
 * grabbing the widget into an image and sampling pixels at points that onCircle computes on the
 * ring's circle. prepare, grab and pixelAt come from the shared widget probe support.
 */
#include "WidgetProbe.h"

#include "design/progress/Ring.h"
#include "design/progress/ScanningView.h"
#include "design/progress/StorageBar.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QApplication>
#include <QFontMetrics>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ferrow::ScanProgress;
using testsupport::grab;
using testsupport::pixelAt;
using testsupport::prepare;

// A point on a circle, `turn` of a full turn clockwise from 12 o'clock.
QPointF onCircle(const QRectF& circle, qreal turn) {
    // The angle runs clockwise from 12 o'clock: sin gives the x offset and cos the upward y
    // offset, so turn 0.25 lands at 3 o'clock and 0.5 at 6 o'clock.
    const qreal angle = 2 * std::numbers::pi * turn;
    // Y is subtracted because widget coordinates grow downward.
    return {circle.center().x() + circle.width() / 2 * std::sin(angle),
            circle.center().y() - circle.height() / 2 * std::cos(angle)};
}

TEST(ScanningViewTest, ArcAndPercentFromProgress) {
    struct Case {
        const char* what;
        std::optional<ScanProgress> progress;
        qreal arc;
        QString percent;
    };
    // Without a fraction the arc rests at 0.28 with no percent text. A zero fraction still draws a
    // 0.02 arc. 0.999 reads 99% because the percent is truncated.
    const Case cases[] = {
        {"no progress yet", std::nullopt, 0.28, {}},
        {"no fraction", ScanProgress{std::nullopt, "Looked at 20000 files"}, 0.28, {}},
        {"zero shows a sliver", ScanProgress{0.0, ""}, 0.02, QStringLiteral("0%")},
        {"truncated, not rounded", ScanProgress{0.999, ""}, 0.999, QStringLiteral("99%")},
        {"whole", ScanProgress{1.0, "Done"}, 1.0, QStringLiteral("100%")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(ScanningView::arcLength(c.progress), c.arc);
        EXPECT_EQ(ScanningView::percentText(c.progress), c.percent);
    }
}

TEST(ScanningViewTest, MessageStartsAsStartingAndLongOnesAreCutInTheMiddle) {
    ScanningView view(QStringLiteral("Scanning"));
    prepare(view, QSize(700, 500));
    // Before any progress arrives, the message reads "Starting" followed by an ellipsis.
    EXPECT_EQ(view.messageView()->text(), QStringLiteral("Starting\u2026"));
    const QString longMessage =
        QStringLiteral("begin/") + QString(200, QLatin1Char('x')) + QStringLiteral("/end");
    view.setProgress(ScanProgress{std::nullopt, longMessage.toStdString()});
    QApplication::processEvents();
    // The view keeps the whole text; the test then elides it itself to check what fits.
    EXPECT_EQ(view.messageView()->text(), longMessage);
    // The message is capped at 420 wide and one font line high.
    EXPECT_LE(view.messageView()->width(), 420);
    EXPECT_EQ(view.messageView()->height(), QFontMetrics(view.messageView()->font()).height());
    // Reproduces a middle elision at the view's width, to check that both ends of the message
    // survive.
    const QString shown =
        QFontMetrics(view.messageView()->font())
            .elidedText(longMessage, Qt::ElideMiddle, view.messageView()->width());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("begin/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/end")));
}

TEST(ScanningViewTest, DeterminateArcGrowsClockwiseFromTwelve) {
    QWidget host;
    // The theme is set on host before the view is made, so the view reads the cleanup colours
    // through ThemeScope.
    ThemeScope::set(&host, theme(Module::cleanup));
    auto* view = new ScanningView(QStringLiteral("Scanning"), &host);
    view->setProgress(ScanProgress{0.5, "Caches"});
    prepare(host, QSize(600, 500));
    view->setGeometry(host.rect());
    QApplication::processEvents();
    const QRectF ring = view->ringRect();
    EXPECT_EQ(ring.size(), QSizeF(150, 150));
    // Samples are taken on a circle inset 6 points from the ring rect on every side.
    const QRectF circle = ring.adjusted(6, 6, -6, -6);
    const QImage image = grab(*view);
    // Turn 0.75 (9 o'clock) lies outside a half arc that starts at 12, so it shows the bare track.
    const QColor track = pixelAt(image, onCircle(circle, 0.75));
    const QColor arcRight = pixelAt(image, onCircle(circle, 0.25));
    const QColor arcBottom = pixelAt(image, onCircle(circle, 0.45));
    // Right and lower right covered by the themed arc; the left half shows the faint track.
    EXPECT_GT(testsupport::colorDistance(arcRight, track), 60);
    EXPECT_GT(testsupport::colorDistance(arcBottom, track), 60);
    // At 6 o'clock, the end of a half arc, the colour is near the theme's end colour.
    EXPECT_PRED3(colorsClose, pixelAt(image, onCircle(circle, 0.5)),
                 theme(Module::cleanup).end.resolve(), 40);
}

TEST(ScanningViewTest, IndeterminateArcRestsAtTwelveWithoutMotion) {
    ScanningView view(QStringLiteral("Scanning"));
    prepare(view, QSize(600, 500));
    // With no progress, the arc starts at 0 degrees and covers 0.28 of a turn.
    EXPECT_DOUBLE_EQ(view.arcStartDegrees(), 0);
    EXPECT_DOUBLE_EQ(view.shownArc(), 0.28);
    const QRectF circle = view.ringRect().adjusted(6, 6, -6, -6);
    const QImage image = grab(view);
    const QColor track = pixelAt(image, onCircle(circle, 0.75));
    // Turn 0.14 lies inside the 0.28 arc, while turn 0.5 lies beyond it and matches the track.
    EXPECT_GT(testsupport::colorDistance(pixelAt(image, onCircle(circle, 0.14)), track), 60);
    EXPECT_LT(testsupport::colorDistance(pixelAt(image, onCircle(circle, 0.5)), track), 8);
}

TEST(RingTest, ArcsFollowEachOtherClockwiseOverTheSunkTrack) {
    const ColorPair red = fixedColor(0xFF0000);
    const ColorPair green = fixedColor(0x00FF00);
    // Two arcs of a quarter turn each; the 120-point square yields a circle inset 5 on every side.
    Ring ring({{0.25, red}, {0.25, green}}, 10);
    prepare(ring, QSize(120, 120));
    const QRectF circle = ring.circleRect();
    EXPECT_EQ(circle, QRectF(5, 5, 110, 110));
    const QImage image = grab(ring);
    // Each sample is an arc's midpoint: red spans 0 to 0.25 and green 0.25 to 0.5. The uncovered
    // 0.75 shows palette::sunk.
    EXPECT_PRED3(colorsClose, pixelAt(image, onCircle(circle, 0.125)), red.resolve(), 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, onCircle(circle, 0.375)), green.resolve(), 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, onCircle(circle, 0.75)), palette::sunk.resolve(), 2);
    // starts gives each arc's starting turn as the running sum of the fractions before it: 0,
    // 0.25, then 0.25 + 0.5 = 0.75.
    EXPECT_EQ(Ring::starts({{0.25, red}, {0.5, green}, {0.1, red}}),
              (std::vector<qreal>{0, 0.25, 0.75}));
}

TEST(StorageBarTest, SegmentsTakeTheirShareLessTheGap) {
    const ColorPair a = fixedColor(0xFF0000);
    const ColorPair b = fixedColor(0x0000FF);
    const std::vector<StorageBar::Segment> segments{
        {QUuid::createUuid(), 50, a}, {QUuid::createUuid(), 1, b}, {QUuid::createUuid(), 25, b}};
    // Sizes 50, 1 and 25 out of a total of 100, across 200 points, give shares of 100, 2 and 50,
    // each less a 2-point gap.
    const auto rects = StorageBar::segmentRects(segments, 100, QSizeF(200, 8));
    ASSERT_EQ(rects.size(), 3u);
    // 50/100 of 200 is 100; less the 2-point gap, that leaves 98.
    EXPECT_EQ(rects[0], QRectF(0, 0, 98, 8));
    EXPECT_EQ(rects[1], QRectF(100, 0, 0, 8)); // a 2-point share: no width, still a gap
    // The third segment starts at 102, after the second's 2-point share; 25/100 of 200 is 50, less
    // 2 gives 48.
    EXPECT_EQ(rects[2], QRectF(102, 0, 48, 8));
    // A total below 1 counts as 1.
    EXPECT_EQ(StorageBar::segmentRects({{QUuid::createUuid(), 0.5, a}}, 0, QSizeF(100, 8))[0],
              QRectF(0, 0, 48, 8));

    QWidget host;
    // A black background makes the clipped corner read dark.
    testsupport::fillBackground(host, Qt::black);
    auto* bar = new StorageBar(segments, 100, 8, &host);
    prepare(host, QSize(200, 8));
    bar->setGeometry(0, 0, 200, 8);
    const QImage image = grab(host);
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(50, 4)), a.resolve(), 1);
    // At 99 the sample falls in the gap after the first segment, and at 180 it lies past the
    // segments' end at 150; both show the sunk track.
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(99, 4)), palette::sunk.resolve(), 1);
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(120, 4)), b.resolve(), 1);
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(180, 4)), palette::sunk.resolve(), 1);
    // Clipped to a capsule: the very corner stays clear.
    EXPECT_LT(image.pixelColor(0, 0).red(), 100);
}

} // namespace
} // namespace brimvale

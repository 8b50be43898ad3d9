// The chart as a widget: what it paints where, and what the pointer tells.
#include "screens/spacelens/Sunburst.h"

#include "design/style/Appearance.h"
#include "design/style/Palette.h"

#include "WidgetProbe.h"
#include "app/support/Waiting.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using ferrow::SpaceNode;
using NodePtr = std::shared_ptr<SpaceNode>;

NodePtr add(const NodePtr& parent, const std::string& name, std::int64_t size) {
    auto n = std::make_shared<SpaceNode>(parent->path + "/" + name, true);
    n->size = size;
    n->parent = parent;
    parent->children.push_back(n);
    return n;
}

// a takes the right half (a1 the first fifth of the circle outside), b the next quarter.
struct Chart {
    NodePtr root = [] {
        auto n = std::make_shared<SpaceNode>("/r", true);
        n->size = 1000;
        return n;
    }();
    NodePtr a = add(root, "a", 500);
    NodePtr a1 = add(a, "a1", 200);
    NodePtr b = add(root, "b", 250);
    Sunburst chart;
    std::vector<NodePtr> hovers;
    std::vector<NodePtr> opens;

    Chart() {
        chart.setNode(root);
        QObject::connect(&chart, &Sunburst::hoverChanged,
                         [this](const NodePtr& n) { hovers.push_back(n); });
        QObject::connect(&chart, &Sunburst::openRequested,
                         [this](const NodePtr& n) { opens.push_back(n); });
        fillBackground(chart, palette::canvas.resolve());
        prepare(chart, QSize(330, 330));
    }

    // The middle of a ring (0 inner, 1 outer) at a fraction of the circle.
    QPoint at(int depth, double fraction) const {
        const auto band = sunburst::ring(depth);
        return sunburst::pointAt(fraction, (band.inner + band.outer) / 2 * 165, QSizeF(330, 330))
            .toPoint();
    }

    void move(QPoint point) {
        QMouseEvent event(QEvent::MouseMove, point, chart.mapToGlobal(point), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }
};

TEST(SunburstWidget, PaintsEachRingInItsChildsColourAndTheHoveredSegmentFainter) {
    Chart c;
    const QColor canvas = palette::canvas.resolve();
    const QColor first = sunburst::color(0).resolve();
    const QColor second = sunburst::color(1).resolve();
    QImage image = grab(c.chart);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(0, 0.25)), first, 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(0, 0.6)), second, 2);
    QColor faded = first;
    faded.setAlphaF(0.55F);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(1, 0.1)), over(faded, canvas), 3);
    // Nothing in the centre, over a's smaller items, between the rings or past b.
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(165, 165)), canvas, 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(1, 0.35)), canvas, 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(0, 0.9)), canvas, 2);

    c.chart.setHovered(c.a);
    image = grab(c.chart);
    QColor hovered = first;
    hovered.setAlphaF(0.75F);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(0, 0.25)), over(hovered, canvas), 3);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(0, 0.6)), second, 2);
    EXPECT_PRED3(colorsClose, pixelAt(image, c.at(1, 0.1)), over(faded, canvas), 3);
}

// A chart drawn ahead leaves its place empty until the worker's drawing arrives; a drawing made
// in other colours is never shown, nor one of segments made before.
TEST(SunburstWidget, ADrawingMadeAheadShowsOnceReadyAndOnlyInTheColoursShown) {
    Chart c;
    c.chart.setDrawnAhead(true);
    c.chart.setRevision(1);
    ASSERT_TRUE(c.chart.isDrawing());
    const QColor canvas = palette::canvas.resolve();
    EXPECT_PRED3(colorsClose, pixelAt(grab(c.chart), c.at(0, 0.25)), canvas, 2);

    ASSERT_TRUE(waitUntil([&] { return !c.chart.isDrawing(); }));
    EXPECT_PRED3(colorsClose, pixelAt(grab(c.chart), c.at(0, 0.25)), sunburst::color(0).resolve(),
                 2);

    Appearance::setOverride(Appearance::Scheme::dark);
    const QColor dark = sunburst::color(0).resolve();
    ASSERT_NE(dark, sunburst::color(0).resolve(false));
    EXPECT_PRED3(colorsClose, pixelAt(grab(c.chart), c.at(0, 0.25)), dark, 2);
    Appearance::setOverride(Appearance::Scheme::light);
}

TEST(SunburstWidget, TellsTheNodeUnderThePointerAndNoneWhenItLeaves) {
    Chart c;
    c.move(c.at(0, 0.25));
    c.chart.setHovered(c.a); // as the screen does with the report
    c.move(c.at(0, 0.3));    // still a: nothing new to tell
    c.move(c.at(1, 0.1));
    c.chart.setHovered(c.a1);
    c.move(QPoint(165, 165));
    c.chart.setHovered(nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c.chart, &leave);
    EXPECT_EQ(c.hovers, (std::vector<NodePtr>{c.a, c.a1, nullptr, nullptr}));
}

TEST(SunburstWidget, AClickOpensAnInnerSegmentOrTheParentOfAnOuterOne) {
    Chart c;
    QTest::mouseClick(&c.chart, Qt::LeftButton, {}, c.at(0, 0.6));
    QTest::mouseClick(&c.chart, Qt::LeftButton, {}, c.at(1, 0.1));
    QTest::mouseClick(&c.chart, Qt::LeftButton, {}, c.at(0, 0.9)); // empty arc
    QTest::mouseClick(&c.chart, Qt::LeftButton, {}, QPoint(165, 165));
    EXPECT_EQ(c.opens, (std::vector<NodePtr>{c.b, c.a}));
}

TEST(SunburstWidget, ANewRevisionRebuildsTheSegmentsOfTheEditedTree) {
    Chart c;
    ASSERT_EQ(c.chart.segments().size(), 3U);
    c.root->children.erase(c.root->children.begin()); // a leaves the tree
    c.root->size -= 500;
    EXPECT_EQ(c.chart.segments().size(), 3U);
    c.chart.setRevision(1);
    ASSERT_EQ(c.chart.segments().size(), 1U);
    EXPECT_EQ(c.chart.segments()[0].node, c.b);
    EXPECT_DOUBLE_EQ(c.chart.segments()[0].end, 0.5);
}

} // namespace
} // namespace brimvale

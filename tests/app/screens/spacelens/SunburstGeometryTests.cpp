// The chart's segments, rings and hit test, computed without a window.
#include "screens/spacelens/SunburstGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using ferrow::SpaceNode;
using NodePtr = std::shared_ptr<SpaceNode>;
using sunburst::Segment;

// Builds a detached node. Its size is set directly, so a folder's size need not equal the sum of
// its children; the Folder fixture relies on this for its 245 bytes of smaller items.
NodePtr node(const std::string& path, std::int64_t size, bool folder = true) {
    auto n = std::make_shared<SpaceNode>(path, folder);
    n->size = size;
    return n;
}

// Links the child both ways, through its parent pointer and the parent's children list, and
// derives its path from the parent's, so every path printed in a trace is distinct.
NodePtr add(const NodePtr& parent, const std::string& name, std::int64_t size, bool folder = true) {
    auto n = node(parent->path + "/" + name, size, folder);
    n->parent = parent;
    parent->children.push_back(n);
    return n;
}

// A square area puts the centre at (165, 165), which the boundary cases in the hit test use
// directly.
const QSizeF area(330, 330);

// The point in the middle of a segment's ring at a fraction of the circle.
QPointF inside(int depth, double fraction, const QSizeF& where = area) {
    // Taking the middle of the band keeps the point clear of both ring edges, whatever their exact
    // radii.
    const auto band = sunburst::ring(depth);
    return sunburst::pointAt(fraction, (band.inner + band.outer) / 2 * sunburst::radius(where),
                             where);
}

// A folder of 1000 bytes: a (500, holding a1 200 and a2 100), b (250), c (2, exactly 0.2 %),
// d (3), and 245 bytes of smaller items.
struct Folder {
    NodePtr root = node("/r", 1000);
    NodePtr a = add(root, "a", 500);
    NodePtr a1 = add(a, "a1", 200);
    NodePtr a2 = add(a, "a2", 100);
    NodePtr b = add(root, "b", 250, false);
    NodePtr c = add(root, "c", 2);
    NodePtr d = add(root, "d", 3);
};

// Grandchildren are measured against the root's size, not their parent's: a1's 200 of 1000 bytes
// spans 0 to 0.2 and starts where a starts. Each grandchild keeps its parent's colour index, and d
// keeps index 3 because c still counts in the numbering although it is not drawn.
TEST(SunburstSegments, AnglesFollowSizesAndGrandchildrenStartWithTheirParent) {
    const Folder f;
    const auto list = sunburst::segments(*f.root);
    ASSERT_EQ(list.size(), 5U);
    struct Expected {
        NodePtr node;
        double start;
        double end;
        int depth;
        int colorIndex;
    };
    const std::vector<Expected> expected{
        {f.a, 0.0, 0.5, 0, 0},  {f.a1, 0.0, 0.2, 1, 0},    {f.a2, 0.2, 0.3, 1, 0},
        {f.b, 0.5, 0.75, 0, 1}, {f.d, 0.752, 0.755, 0, 3}, // c leaves its gap before d
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].node, expected[i].node);
        EXPECT_NEAR(list[i].start, expected[i].start, 1e-12);
        EXPECT_NEAR(list[i].end, expected[i].end, 1e-12);
        EXPECT_EQ(list[i].depth, expected[i].depth);
        EXPECT_EQ(list[i].colorIndex, expected[i].colorIndex);
    }
}

// A folder with no children and a folder whose children are all zero-sized both yield an empty
// list.
TEST(SunburstSegments, EmptyAndZeroSizedFoldersDrawNothing) {
    EXPECT_TRUE(sunburst::segments(*node("/empty", 500)).empty());
    const NodePtr zero = node("/zero", 0);
    add(zero, "x", 0);
    add(zero, "y", 0);
    EXPECT_TRUE(sunburst::segments(*zero).empty());
    // Measured against 1 byte, a child of 1 byte fills the whole ring.
    const NodePtr one = node("/one", 0);
    add(one, "x", 1);
    const auto list = sunburst::segments(*one);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_DOUBLE_EQ(list[0].end, 1.0);
}

// Colours wrap every eight children, but a segment's colorIndex is not wrapped: the ninth child
// keeps index 8, and only color() folds it back onto the palette.
TEST(SunburstSegments, ColoursRepeatAfterTheEighthChild) {
    EXPECT_EQ(sunburst::color(8), sunburst::color(0));
    EXPECT_EQ(sunburst::color(9), sunburst::color(1));
    EXPECT_EQ(sunburst::color(0).light, 0xE8901AU);
    EXPECT_EQ(sunburst::color(7).dark, 0x9AA1ADU);
    const NodePtr root = node("/many", 1000);
    for (int i = 0; i < 10; ++i) {
        add(root, "n" + std::to_string(i), 100);
    }
    const auto list = sunburst::segments(*root);
    ASSERT_EQ(list.size(), 10U);
    EXPECT_EQ(list[8].colorIndex, 8);
}

// The boundary cases show that each arc includes its start and excludes its end, so the point
// exactly at 0.5 belongs to b, not a.
TEST(SunburstHit, FindsTheSegmentAtComputedPointsAndNothingInTheGaps) {
    const Folder f;
    const auto list = sunburst::segments(*f.root);
    struct Case {
        const char* where;
        QPointF point;
        NodePtr expected;
    };
    // Each radial case lies just past a ring edge named in its label: 0.35 R is below the inner
    // edge, 0.67 R is in the gap between the rings, and 0.99 R is beyond the outer edge.
    const double r = sunburst::radius(area);
    const std::vector<Case> cases{
        {"inner ring, middle of a", inside(0, 0.25), f.a},
        {"outer ring, middle of a1", inside(1, 0.1), f.a1},
        {"outer ring, a's smaller items", inside(1, 0.4), nullptr},
        {"inner ring, middle of b", inside(0, 0.6), f.b},
        {"outer ring over a file", inside(1, 0.6), nullptr},
        {"c's gap", inside(0, 0.751), nullptr},
        {"d", inside(0, 0.7535), f.d},
        {"the folder's smaller items", inside(0, 0.9), nullptr},
        {"the centre", sunburst::centre(area), nullptr},
        {"inside 0.36 R", sunburst::pointAt(0.25, 0.35 * r, area), nullptr},
        {"between the rings", sunburst::pointAt(0.1, 0.67 * r, area), nullptr},
        {"outside 0.98 R", sunburst::pointAt(0.1, 0.99 * r, area), nullptr},
        // Exactly on the boundaries: straight up, down and left of the centre.
        {"a's start", QPointF(165, 165 - 0.5 * r), f.a},
        {"a's end is b's start", QPointF(165, 165 + 0.5 * r), f.b},
        {"b's end, where nothing starts", QPointF(165 - 0.5 * r, 165), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // An empty result means the point lies in no drawn segment, so it is compared as a null
        // node.
        const auto found = sunburst::hit(c.point, area, list);
        EXPECT_EQ(found ? found->node : nullptr, c.expected);
    }
}

// The radius is half the shorter side, 150 for 600 by 300, and the centre is the middle of the
// area, (300, 150). Fraction 0 points straight up, and because screen y grows downward, a point to
// the right of the centre is a quarter turn.
TEST(SunburstHit, UsesTheShorterSideAndGrowsClockwiseFromTheTop) {
    const Folder f;
    const auto list = sunburst::segments(*f.root);
    const QSizeF wide(600, 300);
    EXPECT_DOUBLE_EQ(sunburst::radius(wide), 150);
    // Right of the centre is a quarter turn: inside a (0 to 0.5); left is three quarters: b's end.
    EXPECT_EQ(sunburst::hit(QPointF(300 + 75, 150), wide, list)->node, f.a);
    EXPECT_EQ(sunburst::hit(QPointF(300 - 75, 150), wide, list), std::nullopt);
    EXPECT_EQ(sunburst::hit(QPointF(300, 150 + 75), wide, list)->node, f.b);
    // A point straight above the centre gives fraction 0 whatever its distance from the centre.
    EXPECT_NEAR(sunburst::polar(QPointF(300, 150 - 10), wide).fraction, 0.0, 1e-12);
}

// The shape is a ring sector. It leaves out the other arcs in the same ring, the other ring at the
// same angle, and the hole in the middle.
TEST(SunburstShape, CoversItsOwnRingAndArcOnly) {
    const Folder f;
    const auto list = sunburst::segments(*f.root);
    const QPainterPath a = sunburst::shape(list[0], area);
    EXPECT_TRUE(a.contains(inside(0, 0.25)));
    EXPECT_FALSE(a.contains(inside(0, 0.6)));
    EXPECT_FALSE(a.contains(inside(1, 0.25)));
    EXPECT_FALSE(a.contains(sunburst::centre(area)));
    const QPainterPath a1 = sunburst::shape(list[1], area);
    EXPECT_TRUE(a1.contains(inside(1, 0.1)));
    EXPECT_FALSE(a1.contains(inside(1, 0.25)));
}

TEST(SunburstKeys, StepsGoRoundARingAndBetweenTheRings) {
    const Folder f;
    const auto list = sunburst::segments(*f.root);
    // a, a1, a2, b, d (c is too small to draw).
    const auto at = [&list](const NodePtr& node) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].node == node) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    using sunburst::Step;
    struct Case {
        NodePtr from;
        Step step;
        NodePtr to;
    };
    // Next and previous go round only the segments of the same depth and wrap at either end.
    // Outward from a lands on a1, its first child, and inward goes to the parent. A step with no
    // target, such as outward from a file or inward from the inner ring, returns the index it was
    // given.
    const std::vector<Case> cases{
        {f.a, Step::next, f.b},      {f.b, Step::next, f.d},
        {f.d, Step::next, f.a}, // clockwise round to the start
        {f.a, Step::previous, f.d},  {f.a1, Step::next, f.a2},
        {f.a2, Step::next, f.a1},    {f.a1, Step::previous, f.a2},
        {f.a, Step::outward, f.a1},  {f.b, Step::outward, f.b}, // a file holds nothing
        {f.a2, Step::outward, f.a2}, {f.a2, Step::inward, f.a},
        {f.a, Step::inward, f.a},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sunburst::stepped(list, at(c.from), c.step), at(c.to))
            << c.from->path << " " << static_cast<int>(c.step);
    }
    // From no segment every step starts at the first; without segments there is none.
    EXPECT_EQ(sunburst::stepped(list, -1, Step::previous), 0);
    EXPECT_EQ(sunburst::stepped({}, -1, Step::next), -1);
}

} // namespace
} // namespace brimvale

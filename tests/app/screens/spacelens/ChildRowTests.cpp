#include "screens/spacelens/ChildRow.h"

#include "design/text/TextView.h"
#include "host/spacelens/SpaceNode.h"

#include "WidgetProbe.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using ferrow::SpaceNode;

// A folder the map could not read says so where its size would stand, to the eye, in its tool
// tip and to a screen reader; a readable one shows its size.
TEST(ChildRowTest, AFolderThatCouldNotBeReadSaysSoInsteadOfASize) {
    struct Case {
        bool unreadable;
        const char* accessibleName;
    };
    for (const Case c :
         {Case{true, "Select Private, can't read"}, Case{false, "Select Private, 0 bytes"}}) {
        SCOPED_TRACE(c.accessibleName);
        auto node = std::make_shared<SpaceNode>("/home/alex/Private", true);
        node->unreadable = c.unreadable;
        ChildRow row(node, 0, 4096, QStringLiteral("Private"));
        testsupport::prepare(row, QSize(560, 32));
        EXPECT_EQ(row.findChild<QCheckBox*>()->accessibleName(), c.accessibleName);
        EXPECT_EQ(row.sizeView()->isVisible(), !c.unreadable);
        ASSERT_EQ(row.unreadableView() != nullptr, c.unreadable);
        if (c.unreadable) {
            EXPECT_TRUE(row.unreadableView()->isVisible());
            EXPECT_EQ(row.unreadableView()->text(), "Can't read");
            EXPECT_TRUE(row.nameView()->toolTip().contains("can't read this folder"));
        }
    }
}

} // namespace
} // namespace brimvale

// The shared selection foot: what a selection holds of a listed results view (ListedItems), and
// the bar that shows it, with Check All and Uncheck All enabled from those totals and their
// presses applied to the owner's selection.
#include "common/ListedItems.h"
#include "common/SelectionBar.h"
#include "design/progress/BusySpinner.h"
#include "design/results/CheckAllPair.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using Ids = std::set<std::string>;

struct Listing {
    std::string id;
    ListedItems::Item item;
};

// A duplicate set's kept copy ("keep") is listed but never checked by Check All; "twice" is
// listed in two groups; a hidden file ("hidden") counts but neither button changes it.
const std::vector<Listing> listings = {
    {"keep", {.size = 10, .group = 0, .checkable = false}},
    {"copy", {.size = 10, .group = 0}},
    {"twice", {.size = 5, .group = 0}},
    {"twice", {.size = 5, .group = 1}},
    {"hidden", {.size = 7, .group = 1, .checkable = false, .clearing = false}},
};

void list(ListedItems& listed) {
    for (const Listing& listing : listings) {
        listed.add(listing.id, listing.item);
    }
}

TEST(ListedItems, TotalsAndCheckAllFollowEachListing) {
    ListedItems listed;
    list(listed);
    struct Case {
        const char* what;
        Ids selected;
        int count;
        std::int64_t size;
        checkall::Counts counts;
        std::vector<int> perGroup;
        Ids afterCheck;
        Ids afterUncheck;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, {3, 0, 0}, {0, 0}, {"copy", "twice"}, {}},
        {"an id listed twice counts twice",
         {"twice"},
         2,
         10,
         {3, 2, 2},
         {1, 1},
         {"copy", "twice"},
         {}},
        {"the kept copy: Uncheck All clears it, Check All leaves it",
         {"keep", "other"},
         1,
         10,
         {3, 0, 1},
         {1, 0},
         {"copy", "keep", "other", "twice"},
         {"other"}},
        {"a hidden file counts but neither button touches it",
         {"hidden", "copy", "twice"},
         4,
         27,
         {3, 3, 3},
         {2, 2},
         {"copy", "hidden", "twice"},
         {"hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListedItems::Totals totals = listed.totals(c.selected, 2);
        EXPECT_EQ(totals.count, c.count);
        EXPECT_EQ(totals.size, c.size);
        EXPECT_EQ(totals.counts, c.counts);
        EXPECT_EQ(totals.perGroup, c.perGroup);
        EXPECT_EQ(listed.withCheckable(c.selected), c.afterCheck);
        EXPECT_EQ(listed.withoutClearing(c.selected), c.afterUncheck);
    }

    // A filter over the same list: "copy" hidden, "hidden" shown. The index stays, the counts
    // and the buttons' reach follow.
    listed.totals({}); // indexed before the change
    listed.setActions(1, false, false);
    listed.setActions(4, true, true);
    const ListedItems::Totals filtered = listed.totals({"copy", "hidden"}, 2);
    EXPECT_EQ(filtered.count, 2);
    EXPECT_EQ(filtered.counts,
              (checkall::Counts{.checkable = 3, .checkedCheckable = 1, .checkedClearing = 1}));
    EXPECT_EQ(listed.withCheckable({"copy"}), (Ids{"copy", "twice", "hidden"}));
    EXPECT_EQ(listed.withoutClearing({"copy", "hidden", "twice"}), (Ids{"copy"}));

    // Listed again from scratch: nothing of the old list remains.
    listed.clear();
    listed.add("new", {.size = 3});
    EXPECT_EQ(listed.totals({"copy", "new"}).count, 1);
    EXPECT_EQ(listed.withCheckable({"copy"}), (Ids{"copy", "new"}));
}

TEST(SelectionBar, ButtonsFollowTheTotalsAndPressesReachTheOwner) {
    ListedItems listed;
    list(listed);
    Ids selected;
    SelectionBar bar(QStringLiteral("Move to Trash"));
    const auto show = [&] {
        const ListedItems::Totals totals = listed.totals(selected);
        bar.showSelection(totals.count, totals.size, totals.counts);
    };
    QObject::connect(bar.checkAll(), &CheckAllPair::checkAllRequested, [&] {
        selected = listed.withCheckable(selected);
        show();
    });
    QObject::connect(bar.checkAll(), &CheckAllPair::uncheckAllRequested, [&] {
        selected = listed.withoutClearing(selected);
        show();
    });
    bar.resize(700, 60);
    bar.show();
    show();
    SecondaryButton* checkAll = bar.checkAll()->checkAllButton();
    SecondaryButton* uncheckAll = bar.checkAll()->uncheckAllButton();
    EXPECT_EQ(checkAll->text(), QStringLiteral("Check All"));
    EXPECT_EQ(uncheckAll->text(), QStringLiteral("Uncheck All"));
    EXPECT_EQ(bar.actionButton()->text(), QStringLiteral("Move to Trash"));
    EXPECT_TRUE(checkAll->isEnabled());
    EXPECT_FALSE(uncheckAll->isEnabled());
    EXPECT_EQ(bar.selectionText()->text(), QStringLiteral("0 selected · 0 bytes"));

    QTest::mouseClick(checkAll, Qt::LeftButton, {}, checkAll->rect().center());
    EXPECT_EQ(selected, (Ids{"copy", "twice"}));
    EXPECT_FALSE(checkAll->isEnabled());
    EXPECT_TRUE(uncheckAll->isEnabled());
    EXPECT_EQ(bar.selectionText()->text(), QStringLiteral("3 selected · 20 bytes"));

    // Only the kept copy checked by hand: Check All can add, Uncheck All can clear.
    selected = {"keep"};
    show();
    EXPECT_TRUE(checkAll->isEnabled());
    EXPECT_TRUE(uncheckAll->isEnabled());
    QTest::mouseClick(uncheckAll, Qt::LeftButton, {}, uncheckAll->rect().center());
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(uncheckAll->isEnabled());

    // Nothing checkable listed: both off.
    bar.showSelection(0, 0, {});
    EXPECT_FALSE(checkAll->isEnabled());
    EXPECT_FALSE(uncheckAll->isEnabled());

    bar.setActionState(true, false);
    EXPECT_FALSE(bar.actionButton()->isEnabled());
    EXPECT_FALSE(bar.spinner()->isHidden());
    bar.setActionState(false, true);
    EXPECT_TRUE(bar.actionButton()->isEnabled());
    EXPECT_TRUE(bar.spinner()->isHidden());
}

} // namespace
} // namespace brimvale

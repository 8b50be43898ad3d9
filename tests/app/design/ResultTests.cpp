/*
 * Tests the results widgets: the check-all rules and their buttons, KeyedRows' in-place reuse of
 * rows, the safety badge, size text, file icons, the unreadable-folder banner, the empty-result
 * states, the action bar and the results header. The checkall rules are tested as pure functions
 * over id lists and selections. The widget tests lay out with prepare and then inspect geometry,
 * text, colours or grabbed pixels. Ids holds the rows of one list, and Selection holds the checked
 * ids, which may include ids of other lists.
 */
#include "WidgetProbe.h"

#include "core/ByteFormat.h"
#include "design/chrome/ModuleHeader.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAll.h"
#include "design/results/CheckAllButtons.h"
#include "design/results/EmptyResult.h"
#include "design/results/FileIcon.h"
#include "design/results/KeyedRows.h"
#include "design/results/ResultsHeader.h"
#include "design/results/SafetyBadge.h"
#include "design/results/SizeText.h"
#include "design/results/UnreadableBanner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::grab;
using testsupport::over;
using testsupport::pixelAt;
using testsupport::prepare;

using Ids = QList<QString>;
using Selection = QSet<QString>;

TEST(CheckAllTest, EnabledStatesAndActionsLeaveOtherListsAlone) {
    struct Case {
        const char* what;
        Ids checkable;
        std::optional<Ids> all;
        Selection selection;
        bool checkDisabled;
        bool uncheckDisabled;
        Selection afterCheck;
        Selection afterUncheck;
    };
    // checkable holds the ids that Check All may set. all, when given, widens what Uncheck All
    // clears to the whole shown list. Ids found in neither list belong to other lists and survive
    // both actions.
    const Case cases[] = {
        {"nothing to check", {}, std::nullopt, {}, true, true, {}, {}},
        {"all checked", {"a", "b"}, std::nullopt, {"a", "b"}, true, false, {"a", "b"}, {}},
        {"only a shown item outside the proposed ones",
         {"a"},
         Ids{"a", "b"},
         {"b"},
         false,
         false,
         {"a", "b"},
         {}},
        {"only items of another list", {"a"}, std::nullopt, {"z"}, false, true, {"a", "z"}, {"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Check All is disabled once every checkable id is selected, which includes the case where
        // there are none.
        EXPECT_EQ(checkall::checkAllDisabled(c.checkable, c.selection), c.checkDisabled);
        // Uncheck All is disabled when no id of all is selected, or of checkable when all is
        // absent: "all checked" enables it through a and b, while "another list" leaves only z,
        // which counts for nothing.
        EXPECT_EQ(checkall::uncheckAllDisabled(c.checkable, c.all, c.selection), c.uncheckDisabled);
        EXPECT_EQ(checkall::checkAll(c.checkable, c.selection), c.afterCheck);
        // In the third case Uncheck All drops b even though b is not checkable, because b is in
        // all.
        EXPECT_EQ(checkall::uncheckAll(c.checkable, c.all, c.selection), c.afterUncheck);
    }
}

TEST(CheckAllButtonsTest, ButtonsWriteTheWholeSetOncePerPress) {
    CheckAllButtons buttons({QStringLiteral("a"), QStringLiteral("b")},
                            Ids{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // c is shown but not checkable, and z belongs to another list.
    buttons.setSelection({QStringLiteral("c"), QStringLiteral("z")});
    EXPECT_EQ(buttons.checkAllButton()->text(), QStringLiteral("Check All"));
    EXPECT_EQ(buttons.uncheckAllButton()->text(), QStringLiteral("Uncheck All"));
    EXPECT_TRUE(buttons.checkAllButton()->isEnabled());
    EXPECT_TRUE(buttons.uncheckAllButton()->isEnabled());
    QSignalSpy edited(&buttons, &CheckAllButtons::selectionEdited);
    // One press emits selectionEdited exactly once, carrying the complete new set.
    buttons.checkAllButton()->click();
    ASSERT_EQ(edited.count(), 1);
    // Check All adds a and b to the existing c and z.
    EXPECT_EQ(edited.at(0).at(0).value<Selection>(), (Selection{"a", "b", "c", "z"}));
    // With every checkable id now selected, Check All disables itself.
    EXPECT_FALSE(buttons.checkAllButton()->isEnabled());
    buttons.uncheckAllButton()->click();
    ASSERT_EQ(edited.count(), 2);
    // Uncheck All clears every id of all, c included, leaving only z from the other list.
    EXPECT_EQ(edited.at(1).at(0).value<Selection>(), (Selection{"z"}));
    EXPECT_FALSE(buttons.uncheckAllButton()->isEnabled());
}

// Rows keyed by identity follow each new list in place: kept rows keep their widgets, rows that
// come take their place in the list and in the order of Tab, and a list new as a whole makes
// every row again.
TEST(KeyedRowsTest, NewListsChangeTheRowsInPlaceUnlessTheyAreNewAsAWhole) {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* host = new QWidget(&window);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(before);
    column->addWidget(host);
    column->addWidget(after);
    // The rows layout already holds a heading and a trailing stretch; the test checks that keyed
    // rows go between them.
    auto* rows = new QVBoxLayout(host);
    auto* heading = new QWidget; // stays before the rows
    rows->addWidget(heading);
    rows->addStretch(1);
    KeyedRows keyed(rows, 1);

    std::vector<std::string> texts;
    std::vector<std::string> updated;
    // bringTo stores keys in texts, because the make and update callbacks receive only an index.
    // updated records which rows went through update.
    const auto bringTo = [&](const std::vector<std::string>& keys) {
        texts = keys;
        updated.clear();
        return keyed.setKeys(
            keys,
            [&](std::size_t index) -> QWidget* {
                // The make callback returns a new button labelled with its key; KeyedRows places
                // it in the layout.
                return new QPushButton(QString::fromStdString(texts[index]));
            },
            [&](std::size_t index, QWidget* row) {
                // The update callback receives a kept row together with its index in the new list.
                updated.push_back(texts[index]);
                static_cast<QPushButton*>(row)->setText(QString::fromStdString(texts[index]));
            });
    };
    // shown lists button labels in layout order, which skips the heading and the stretch.
    const auto shown = [&] {
        std::vector<std::string> keys;
        for (int index = 0; index < rows->count(); ++index) {
            if (auto* button = qobject_cast<QPushButton*>(rows->itemAt(index)->widget())) {
                keys.push_back(button->text().toStdString());
            }
        }
        return keys;
    };
    // The rows' buttons in the order of Tab.
    const auto tabOrder = [&] {
        std::vector<std::string> keys;
        // Follows the focus chain from window back round to itself, leaving out the fixed before
        // and after buttons.
        for (QWidget* each = window.nextInFocusChain(); each != &window;
             each = each->nextInFocusChain()) {
            auto* button = qobject_cast<QPushButton*>(each);
            if (button != nullptr && button != before && button != after) {
                keys.push_back(button->text().toStdString());
            }
        }
        return keys;
    };

    // The first list after an empty one counts as new as a whole.
    KeyedRows::Change change = bringTo({"b", "d"});
    EXPECT_TRUE(change.anew());
    EXPECT_EQ(rows->itemAt(0)->widget(), heading);
    // A QPointer turns null when its widget is deleted, which shows later whether rows were kept
    // or destroyed.
    const QPointer<QWidget> b = keyed.row(0);
    const QPointer<QWidget> d = keyed.row(1);

    // Rows come before, between and after the kept ones; the kept ones are the same widgets.
    change = bringTo({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(change.anew());
    // b and d are kept, and a, c and e are made.
    EXPECT_EQ(change.kept, 2);
    EXPECT_EQ(change.made, 3);
    // Only kept rows go through update, in list order.
    EXPECT_EQ(updated, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(keyed.row(1), b.data());
    EXPECT_EQ(keyed.row(3), d.data());
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(rows->itemAt(0)->widget(), heading);

    // A row goes: the others stay, the stretch stays last.
    change = bringTo({"a", "b", "d", "e"});
    // Only c goes, and nothing is made.
    EXPECT_EQ(change.dropped, 1);
    EXPECT_EQ(change.made, 0);
    EXPECT_EQ(keyed.row(1), b.data());
    EXPECT_EQ(keyed.row(2), d.data());
    // The last layout item is still the stretch.
    EXPECT_NE(rows->itemAt(rows->count() - 1)->spacerItem(), nullptr);

    // A key listed twice has a row each time.
    change = bringTo({"a", "b", "b", "d", "e"});
    // Only the second b is made; the first b keeps its widget.
    EXPECT_EQ(change.made, 1);
    EXPECT_EQ(keyed.row(1), b.data());
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "b", "d", "e"}));

    // Neither list holds the other: every row is new, the old ones gone.
    change = bringTo({"b", "x"});
    // {b, x} neither holds nor is held by {a, b, b, d, e}, so all five old rows are dropped, even
    // though b appears in both.
    EXPECT_TRUE(change.anew());
    EXPECT_EQ(change.dropped, 5);
    // The old widgets are deleted, not reused.
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(shown(), (std::vector<std::string>{"b", "x"}));
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"b", "x"}));

    // An empty list removes every row.
    change = bringTo({});
    EXPECT_EQ(keyed.count(), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST(SafetyBadgeTest, TitleAndColoursPerSafety) {
    struct Case {
        ferrow::Safety safety;
        const char* text;
        ColorPair color;
    };
    // Each safety level maps to a title and a palette colour.
    const Case cases[] = {{ferrow::Safety::safe, "Safe", palette::keep},
                          {ferrow::Safety::review, "Review", palette::amberText},
                          {ferrow::Safety::careful, "Careful", palette::discard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QWidget host;
        testsupport::fillBackground(host, Qt::white);
        auto* badge = new SafetyBadge(c.safety, &host);
        prepare(host, QSize(120, 40));
        badge->move(10, 10);
        EXPECT_EQ(badge->text(), QString::fromLatin1(c.text));
        // Just inside the left edge at mid height: the 14 % tint, off the text.
        const QColor tint = pixelAt(grab(host), QPointF(10 + 2.5, 10 + badge->height() / 2.0));
        // The expected tint is the colour at 0.14 opacity composited over the white background by
        // over.
        EXPECT_PRED3(colorsClose, tint, over(c.color.withOpacity(0.14), Qt::white), 3);
    }
}

TEST(SizeTextTest, NegativeCountReadsAsZeroInTheSurroundingSize) {
    QWidget host;
    host.setFont(Fonts::system(15));
    // A negative byte count is shown as zero bytes.
    auto* text = new SizeText(-42, QFont::DemiBold, &host);
    EXPECT_EQ(text->text(), QString::fromStdString(ferrow::bytesString(0)));
    // The text takes the host's font size and the weight it was given.
    EXPECT_DOUBLE_EQ(text->textFont().pointSizeF(), Fonts::system(15).pointSizeF());
    EXPECT_EQ(text->textFont().weight(), QFont::DemiBold);
    // 2,400,000,000 bytes reads "2.4 GB", so the unit here is decimal.
    EXPECT_EQ(SizeText(2'400'000'000, QFont::Normal).text(), QStringLiteral("2.4 GB"));
}

TEST(FileIconTest, ThemedIconByMimeTypeAndAMarkWithoutOne) {
    // A real file is written under the temp folder, because the icon is looked up from the file's
    // MIME type.
    const QString folder = QDir::temp().filePath(QStringLiteral("brimvale-icon-test"));
    QDir().mkpath(folder);
    const QString text = folder + QStringLiteral("/notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello\n");
    file.close();
    // Icon names follow the MIME type with its slash turned into a dash: text/plain gives
    // text-plain and a directory gives inode-directory.
    EXPECT_EQ(FileIcons::iconName(text), QStringLiteral("text-plain"));
    EXPECT_EQ(FileIcons::iconName(folder), QStringLiteral("inode-directory"));
    const QImage icon = FileIcons::pixmap(text, 32).toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Counts pixels that are not fully transparent, to check that the 32x32 pixmap actually holds
    // a drawn icon.
    int painted = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            painted += icon.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(painted, 100);
    // The widget's size hint is the square of the size it was given.
    FileIcon widget(text, 24);
    EXPECT_EQ(widget.sizeHint(), QSize(24, 24));
    QDir(folder).removeRecursively();
}

TEST(UnreadableBannerTest, WrapsItsTextBesideTheLockWithNothingToPress) {
    UnreadableBanner full;
    const QString text = QStringLiteral("Brimvale can't read some of the folders it looks in, so "
                                        "what they hold is not listed.");
    full.setText(text);
    EXPECT_EQ(full.textView()->text(), text);
    // The banner holds no buttons at all.
    EXPECT_TRUE(full.findChildren<QAbstractButton*>().isEmpty());
    // A narrow banner grows to show every line.
    EXPECT_GT(full.heightForWidth(260), full.heightForWidth(900));
    prepare(full, QSize(700, 60));
    // Background amberSoft inside the rounded corner; lock in amberText.
    const QImage image = grab(full);
    // At x 6, inside the rounded corner at mid height, the background is amberSoft.
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(6, 30)), palette::amberSoft.resolve(), 2);
    // The lock starts 10 points in from the left edge.
    EXPECT_EQ(full.lockRect().left(), 10);
}

TEST(EmptyResultTest, SealTitleAndMessageStackedAndCentred) {
    EmptyResult empty(QStringLiteral("Nothing found"), QStringLiteral("All clean."));
    prepare(empty, QSize(500, 400));
    const QRectF seal = empty.sealRect();
    // The seal is 44 * 1.1, about 48.4, wide and centred on 250, the middle of the 500-wide
    // widget.
    EXPECT_NEAR(seal.width(), 44 * 1.1, 1);
    EXPECT_NEAR(seal.center().x(), 250, 1);
    // The title's top sits 8 points below the seal's bottom.
    EXPECT_EQ(empty.titleView()->geometry().top() - static_cast<int>(seal.bottom()), 8);
    EXPECT_EQ(empty.titleView()->text(), QStringLiteral("Nothing found"));
    // The message is drawn in ink2.
    EXPECT_EQ(empty.messageView()->currentColor(), palette::ink2.resolve());
}

// A failure must never look like a clean result: it shows an amber warning with a white
// exclamation mark, where finding nothing shows the seal in the theme's colours. On grey, so that
// the white mark shows.
TEST(EmptyResultTest, AFailureShowsAnAmberWarningWhereNothingFoundShowsTheThemedSeal) {
    const ModuleTheme lens = theme(Module::spaceLens);
    struct Case {
        const char* what;
        EmptyResult::Kind kind;
        bool amber;
    };
    const Case cases[] = {
        {"nothing found", EmptyResult::Kind::nothingFound, false},
        {"failure", EmptyResult::Kind::failure, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        testsupport::fillBackground(host, QColor(0x80, 0x80, 0x80));
        // host carries the spaceLens theme, which EmptyResult reads through ThemeScope.
        ThemeScope::set(&host, lens);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* empty = new EmptyResult(c.kind, QStringLiteral("Title"), QStringLiteral("Message."));
        layout->addWidget(empty);
        prepare(host, QSize(500, 400));
        EXPECT_EQ(empty->kind(), c.kind);
        const QImage image = grab(host);
        // sealRect is in the empty widget's coordinates, so it is shifted by that widget's
        // position into the host image.
        const QRectF box = empty->sealRect().translated(empty->pos());
        int amber = 0;
        int themed = 0;
        // Counts the pixels in the seal box that are close to amber and, separately, those close
        // to either end of the theme gradient.
        for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y) {
            for (int x = static_cast<int>(box.left()); x < static_cast<int>(box.right()); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                amber += colorsClose(pixel, palette::amber.resolve(), 30) ? 1 : 0;
                themed += colorsClose(pixel, lens.start.resolve(), 40) ||
                                  colorsClose(pixel, lens.end.resolve(), 40)
                              ? 1
                              : 0;
            }
        }
        const int area = static_cast<int>(box.width() * box.height());
        // A failure needs amber on more than a fifth of the box, and nothing found must stay at or
        // under that. Theme colours above a twentieth must appear only for nothing found.
        EXPECT_EQ(amber > area / 5, c.amber) << amber << " amber pixels of " << area;
        EXPECT_EQ(themed > area / 20, !c.amber) << themed << " theme pixels of " << area;
        if (c.amber) {
            // The exclamation mark's bar runs through the middle of the triangle.
            EXPECT_PRED3(colorsClose, pixelAt(image, box.center()), QColor(Qt::white), 10);
        }
    }
}

TEST(ActionBarTest, SummaryDefaultsToInk2AndBarKeepsItsPadding) {
    // summary sets no colour of its own, while strong sets keep.
    auto* summary = new TextView(QStringLiteral("3 items"));
    auto* strong = new TextView(QStringLiteral("2 GB"));
    strong->setColor(palette::keep);
    auto* leading = new QWidget();
    summary->setParent(leading);
    strong->setParent(leading);
    auto* actions = new SecondaryButton(QStringLiteral("Review"));
    ActionBar bar(leading, actions);
    prepare(bar, QSize(500, bar.sizeHint().height()));
    // The bar gives ink2 to text without its own colour and leaves strong's keep in place.
    EXPECT_EQ(summary->currentColor(), palette::ink2.resolve());
    EXPECT_EQ(strong->currentColor(), palette::keep.resolve());
    // The bar is 32 + 24 = 56 high for this content.
    EXPECT_EQ(bar.height(), 32 + 24);
    // QRect::right is inclusive, so an action ending 20 points from the 500-wide edge has right()
    // at 479.
    EXPECT_EQ(actions->geometry().right(), 500 - 20 - 1);
    // The divider along the top edge.
    EXPECT_PRED3(colorsClose, pixelAt(grab(bar), QPointF(250, 0.5)), palette::line.resolve(), 2);
}

TEST(ResultsHeaderTest, ActionsStandOnTheFarSideInOrderAndRowsBelowWithinThePageMargin) {
    auto* trash = new SecondaryButton(QStringLiteral("Empty Trash"));
    auto* again = new SecondaryButton(QStringLiteral("Scan Again"));
    auto* tabs = new QWidget;
    tabs->setFixedHeight(28);
    // The summary given here, "3 items", is replaced by setSummary before layout.
    ResultsHeader header(QStringLiteral("Cleanup"), QStringLiteral("3 items"), {trash, again});
    header.addRow(tabs);
    header.setSummary(QStringLiteral("6 items · 2 GB found"));
    prepare(header, QSize(800, header.sizeHint().height()));
    const int margin = metrics::space::pageMargin;
    // inHeader maps a widget's rect into header coordinates, whatever its nesting.
    const auto inHeader = [&header](const QWidget* widget) {
        return QRect(widget->mapTo(&header, QPoint(0, 0)), widget->size());
    };
    EXPECT_EQ(header.header()->subtitleView()->text(), QStringLiteral("6 items · 2 GB found"));
    // The title line starts at the page margin from the top-left corner.
    EXPECT_EQ(inHeader(header.header()).topLeft(), QPoint(margin, margin));
    // Left to right on the far side, a button's gap apart, the last at the margin.
    EXPECT_EQ(inHeader(again).right(), 800 - margin - 1);
    // The gap between the two buttons is exactly itemGap, since right() is inclusive.
    EXPECT_EQ(inHeader(again).left() - inHeader(trash).right() - 1, metrics::space::itemGap);
    EXPECT_GT(inHeader(trash).left(), inHeader(header.header()->titleView()).right());
    // The row beneath, as wide as the title's line, down to the bottom margin.
    const QRect row = inHeader(tabs);
    // The row starts headerGap below the bottom of the title line.
    EXPECT_EQ(row.top(), inHeader(header.header()).bottom() + 1 + metrics::space::headerGap);
    EXPECT_EQ(row.left(), margin);
    EXPECT_EQ(row.width(), 800 - 2 * margin);
    // Exactly one page margin stays below the row.
    EXPECT_EQ(header.height() - row.bottom() - 1, margin);

    // Set in by other edges, the title and the row follow.
    header.setInsets({4, 0, 4, 0});
    prepare(header, QSize(800, header.sizeHint().height()));
    EXPECT_EQ(inHeader(header.header()).topLeft(), QPoint(4, 0));
    EXPECT_EQ(inHeader(again).right(), 800 - 4 - 1);
    EXPECT_EQ(inHeader(tabs).bottom(), header.height() - 1);
}

TEST(ResultsHeaderTest, OneActionIsTheTitleLinesOwnTrailingWidgetAndNoneLeavesItEmpty) {
    auto* again = new SecondaryButton(QStringLiteral("Scan Again"));
    // A single action becomes the title line's trailing widget itself.
    const ResultsHeader one(QStringLiteral("Photos"), {}, {again});
    EXPECT_EQ(one.header()->trailing(), again);
    const ResultsHeader none(QStringLiteral("My Clutter"), QStringLiteral("Large and old files"));
    // Without actions the title line has no trailing widget.
    EXPECT_EQ(none.header()->trailing(), nullptr);
}

} // namespace
} // namespace brimvale

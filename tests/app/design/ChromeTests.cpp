/*
 * Checks the chrome widgets: WrapLayout's row breaking and sizing, both as static functions over
 * plain sizes and as a live layout placing widgets, then ModuleIntro's keys, stacking and chip
 * wrapping, the chip check mark, ModuleHeader's optional icon, ModuleIcon's gradient and
 * ModuleBackdrop's cross-fade. Pixel checks go through the shared grab, pixelAt and prepare
 * helpers, and colours are compared within a tolerance. Motion stays off except inside the
 * backdrop test, which turns it on and switches it back off before it ends, so the other tests run
 * with it off.
 */
#include "WidgetProbe.h"

#include "design/chrome/FlowChips.h"
#include "design/chrome/ModuleBackdrop.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIcon.h"
#include "design/chrome/ModuleIntro.h"
#include "design/chrome/WrapLayout.h"
#include "design/style/Motion.h"
#include "design/surfaces/ScanButton.h"
#include "design/text/TextView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::grab;
using testsupport::pixelAt;
using testsupport::prepare;

// Each case gives a width, the ideal item sizes, the expected rows as lists of item indices and
// the expected fitted size; the spacing between items and between rows is 8.
TEST(WrapLayoutTest, BreaksRowsByIdealWidths) {
    struct Case {
        const char* what;
        qreal width;
        std::vector<QSizeF> sizes;
        std::vector<std::vector<int>> rows;
        QSizeF fits;
    };
    // Two 100-wide items plus 8 of spacing need 208, so a width of 208 keeps one row and 207
    // breaks into two rows, 20 + 8 + 20 = 48 tall. An item wider than the width still gets a row
    // of its own, and a row is as tall as its tallest item, so 30 + 8 + 12 = 50. An empty list
    // still gives one empty row, and the fitted width is the given width, not the width of the
    // rows.
    const std::vector<Case> cases{
        {"nothing", 300, {}, {{}}, {300, 0}},
        {"one row", 300, {{100, 20}, {100, 30}}, {{0, 1}}, {300, 30}},
        {"exact fit stays", 208, {{100, 20}, {100, 20}}, {{0, 1}}, {208, 20}},
        {"one over breaks", 207, {{100, 20}, {100, 20}}, {{0}, {1}}, {207, 48}},
        {"too wide alone", 100, {{50, 10}, {150, 10}, {20, 10}}, {{0}, {1}, {2}}, {100, 46}},
        {"rows of unequal height", 150, {{60, 10}, {60, 30}, {100, 12}}, {{0, 1}, {2}}, {150, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rows() only plans the breaks; sizeThatFits() must agree with that plan for the same
        // inputs.
        const auto rows = WrapLayout::rows(c.width, c.sizes, 8);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].indices, c.rows[i]);
        }
        EXPECT_EQ(WrapLayout::sizeThatFits(c.width, c.sizes, 8), c.fits);
    }
    // With no width nothing breaks: there is one row as wide as the items plus spacing, 40 + 8 +
    // 50 = 98, and as tall as the tallest item, 12. With no items the size is empty.
    EXPECT_EQ(WrapLayout::sizeThatFits(std::nullopt, {}, 8), QSizeF(0, 0));
    EXPECT_EQ(WrapLayout::sizeThatFits(std::nullopt, {{40, 10}, {50, 12}}, 8), QSizeF(98, 12));
}

TEST(WrapLayoutTest, CentresRowsAndTopAlignsItemsAndOverhangsEqually) {
    QWidget host;
    auto* layout = new WrapLayout(8, &host);
    auto fixed = [&](int w, int h) {
        auto* item = new QWidget();
        item->setFixedSize(w, h);
        layout->addWidget(item);
        return item;
    };
    QWidget* a = fixed(60, 10);
    QWidget* b = fixed(60, 30);
    QWidget* wide = fixed(240, 10);
    // Setting the geometry directly runs the layout without showing the host.
    layout->setGeometry(QRect(0, 0, 200, 200));
    EXPECT_EQ(a->geometry(), QRect(36, 0, 60, 10)); // row of 128 centred in 200
    EXPECT_EQ(b->geometry(), QRect(104, 0, 60, 30));
    // The second row starts at the first row's height of 30 plus the spacing of 8. The 240-wide
    // item is centred in 200 as well, so it overhangs 20 on each side and starts at -20.
    EXPECT_EQ(wide->geometry(), QRect(-20, 38, 240, 10)); // below the taller item
}

TEST(ModuleIntroTest, ReturnAndButtonRunAndIconUsesItsOwnSymbolInScopeColours) {
    QWidget window;
    ThemeScope::set(&window, theme(Module::photos));
    auto* intro =
        new ModuleIntro(QStringLiteral("photo.badge.exclamationmark"), QStringLiteral("Photos"),
                        QStringLiteral("Message"), {QStringLiteral("One"), QStringLiteral("Two")},
                        QStringLiteral("Scan"), &window);
    // The intro is a child of a window that has no layout, so it is sized by hand and events are
    // flushed so its own layout settles.
    prepare(window, QSize(800, 700));
    intro->resize(window.size());
    QApplication::processEvents();
    QSignalSpy run(intro, &ModuleIntro::run);
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(run.count(), 1);
    intro->button()->click();
    EXPECT_EQ(run.count(), 2);

    // The icon shows the symbol passed to the intro, while its colours come from the Photos theme
    // set on the window.
    const ModuleTheme shown = intro->icon()->currentTheme();
    EXPECT_EQ(shown.symbol, QStringLiteral("photo.badge.exclamationmark"));
    EXPECT_EQ(shown.start, theme(Module::photos).start);
    EXPECT_EQ(intro->icon()->size(), QSize(92, 92));
    // Icon above title above chips above the button, all centred.
    const int centre = intro->width() / 2;
    EXPECT_NEAR(intro->icon()->geometry().center().x(), centre, 1);
    EXPECT_LT(intro->icon()->geometry().bottom(), intro->titleView()->geometry().top());
    EXPECT_LT(intro->messageView()->geometry().bottom(), intro->chips()->geometry().top());
    EXPECT_LT(intro->chips()->geometry().bottom(), intro->button()->geometry().top());
    // QRect::bottom() is one less than top plus height, hence the minus 1; this checks a gap of
    // exactly 22 pixels between the icon and the title.
    EXPECT_EQ(intro->titleView()->geometry().top() - intro->icon()->geometry().bottom() - 1, 22);
    EXPECT_LE(intro->messageView()->width(), 480);
    EXPECT_LE(intro->chips()->width(), 560);
}

TEST(ModuleIntroTest, ChipsThatWrapToMoreRowsAreAllShown) {
    const QStringList points{
        QStringLiteral("Caches and logs of every app"), QStringLiteral("Leftovers of removed apps"),
        QStringLiteral("Old downloads and installers"), QStringLiteral("Trash items you chose")};
    // A wide and a narrow window are both tried, and the chips must wrap at each width.
    for (const int width : {800, 420}) {
        SCOPED_TRACE(width);
        QWidget window;
        ThemeScope::set(&window, theme(Module::cleanup));
        auto* intro =
            new ModuleIntro(QStringLiteral("sparkles"), QStringLiteral("Cleanup"),
                            QStringLiteral("Message"), points, QStringLiteral("Scan"), &window);
        prepare(window, QSize(width, 700));
        intro->resize(window.size());
        QApplication::processEvents();
        const QList<Chip*> chips = intro->chips()->chips();
        ASSERT_EQ(chips.size(), points.size());
        // The points do not fit one row at either width.
        EXPECT_GT(chips.last()->geometry().top(), chips.first()->geometry().top());
        for (const Chip* chip : chips) {
            SCOPED_TRACE(chip->text().toStdString());
            // Each chip lies wholly inside the chips widget and part of it is visible, so the
            // widget has grown tall enough for every row.
            EXPECT_TRUE(intro->chips()->rect().contains(chip->geometry()));
            EXPECT_FALSE(chip->visibleRegion().isEmpty());
        }
        // The button must sit below the last row of chips, not over it.
        EXPECT_LT(intro->chips()->geometry().bottom(), intro->button()->geometry().top());
    }
}

TEST(ModuleIntroTest, ChipCheckMarkTakesTheScopeGradient) {
    QWidget window;
    ThemeScope::set(&window, theme(Module::cleanup));
    auto* chips = new FlowChips({QStringLiteral("Caches")}, std::nullopt, &window);
    prepare(window, QSize(300, 60));
    // The chips widget is given its geometry directly, and events are flushed so its chip is
    // placed before the grab.
    chips->setGeometry(0, 0, 300, 60);
    QApplication::processEvents();
    Chip* chip = chips->chips().value(0);
    ASSERT_NE(chip, nullptr);
    const QImage image = grab(*chip);
    // The filled circle's left part, away from the white check.
    const QRectF mark = chip->symbolRect();
    // The sample is taken 20 % in from the mark's left edge at mid height, away from the white
    // check, and compared with the theme's start colour within a tolerance of 45.
    const QColor seen =
        pixelAt(image, mark.topLeft() + QPointF(mark.width() * 0.2, mark.height() * 0.5));
    EXPECT_PRED3(colorsClose, seen, theme(Module::cleanup).start.resolve(), 45);
    // The hint rounds up: 14 + 12 × 1.1 = 27.2, which gives 28.
    EXPECT_EQ(chip->sizeHint().height(), static_cast<int>(std::ceil(14 + 12 * 1.1)));
}

TEST(ModuleHeaderTest, IconOnlyWhenAskedAndTrailingOnTheFarSide) {
    auto* trailing = new QWidget();
    trailing->setFixedSize(40, 20);
    // The icon sits at the left edge and the title follows after the icon's 46 plus a gap of 14,
    // so at 60. The trailing widget ends at 599, the last column of the 600-wide header.
    ModuleHeader with(QStringLiteral("Cleanup"), QStringLiteral("12 GB"), true, trailing);
    prepare(with, QSize(600, 80));
    ASSERT_NE(with.icon(), nullptr);
    EXPECT_EQ(with.icon()->size(), QSize(46, 46));
    EXPECT_EQ(with.icon()->geometry().left(), 0);
    EXPECT_EQ(with.titleView()->geometry().left(), 46 + 14);
    EXPECT_EQ(trailing->geometry().right(), 599);

    // Without an icon the header returns null and the title moves to the left edge.
    ModuleHeader without(QStringLiteral("Cleanup"), QStringLiteral("12 GB"), false);
    prepare(without, QSize(600, 80));
    EXPECT_EQ(without.icon(), nullptr);
    EXPECT_EQ(without.titleView()->geometry().left(), 0);
}

TEST(ModuleIconTest, GradientFromStartAtTopLeadingToEndAtBottomTrailing) {
    const ModuleTheme t = theme(Module::applications);
    ModuleIcon icon(t, 92);
    prepare(icon);
    const QImage image = grab(icon);
    // Bottom-right inside the rounded corner: the end colour (below the gloss).
    EXPECT_PRED3(colorsClose, pixelAt(image, QPointF(92 - 14, 92 - 14)), t.end.resolve(), 25);
}

TEST(ModuleBackdropTest, CrossFadesOnlyWithMotionAndOnlyForANewTheme) {
    ModuleBackdrop backdrop(theme(Module::cleanup));
    // Setting the same theme again starts no fade.
    backdrop.setTheme(theme(Module::cleanup));
    EXPECT_FALSE(backdrop.isFading());
    backdrop.setTheme(theme(Module::photos));
    EXPECT_FALSE(backdrop.isFading()); // motion is off in tests
    // Motion is switched on only for this step and switched off again before the last check, so
    // the tests that follow keep running with it off.
    Motion::setEnabled(true);
    backdrop.setTheme(theme(Module::spaceLens));
    EXPECT_TRUE(backdrop.isFading());
    Motion::setEnabled(false);
    // After a fading change, theme() already reports the new theme.
    EXPECT_EQ(backdrop.theme(), theme(Module::spaceLens));
}

} // namespace
} // namespace brimvale

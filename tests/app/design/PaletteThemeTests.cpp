/*
 * Checks the colour palette and the module themes. Each ColorPair resolves to a light or a dark
 * QColor, and every named palette entry and every Module theme carries fixed RGB values and a
 * symbol name. ThemeScope attaches a theme to a widget so that its descendants read the nearest
 * one. The scope tests also check that setting a theme reports whether anything changed, and that
 * it repaints the subtree only when it did. Colours are compared as 24-bit RGB by masking alpha
 * off QColor::rgb().
 */
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// resolve(false) gives the light colour and resolve(true) the dark one; amberInk uses the same
// value for both.
TEST(ColorPairTest, ResolvesEachAppearanceAndIgnoresBitsAboveTheColour) {
    EXPECT_EQ(palette::amber.resolve(false), QColor(0xE8, 0x90, 0x1A));
    EXPECT_EQ(palette::amber.resolve(true), QColor(0xF2, 0xA4, 0x3A));
    EXPECT_EQ(palette::amberInk.resolve(false), palette::amberInk.resolve(true));
    // The top byte of each value (0xFF, 0xAB) must not reach the colour: 0xAB654321 resolves to
    // 0x654321, and alpha stays 255 whatever that byte holds.
    const ColorPair high{0xFF123456, 0xAB654321};
    EXPECT_EQ(high.resolve(false), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(high.resolve(true), QColor(0x65, 0x43, 0x21));
    EXPECT_EQ(high.resolve(false).alpha(), 255);
}

TEST(ColorPairTest, PaletteHoldsEveryNamedPair) {
    struct Case {
        ColorPair pair;
        quint32 light;
        quint32 dark;
    };
    // Expected light and dark values for each pair, as 24-bit RGB.
    const Case cases[] = {
        {palette::amber, 0xE8901A, 0xF2A43A},     {palette::amberInk, 0x1C1305, 0x1C1305},
        {palette::amberSoft, 0xFCEBD0, 0x3A2810}, {palette::amberText, 0x9A5A00, 0xF5B65C},
        {palette::discard, 0xD2392B, 0xFF5B4B},   {palette::keep, 0x16874A, 0x3DCB80},
        {palette::canvas, 0xF3F4F6, 0x0D0E11},    {palette::sunk, 0xE8EAEE, 0x21242A},
        {palette::line, 0xDCDFE5, 0x2B2F37},      {palette::ink2, 0x575D69, 0xA3A9B4},
        {palette::ink3, 0x868C97, 0x6F7581},      {palette::neutralSegment, 0x9AA1AD, 0x5E6470},
    };
    for (const Case& c : cases) {
        // rgb() packs alpha into its top byte, so masking with 0xFFFFFF leaves only the colour to
        // compare.
        EXPECT_EQ(c.pair.resolve(false).rgb() & 0xFFFFFF, c.light);
        EXPECT_EQ(c.pair.resolve(true).rgb() & 0xFFFFFF, c.dark);
    }
}

TEST(ModuleThemeTest, EveryModuleHasItsColoursAndSymbolInBothAppearances) {
    struct Case {
        Module module;
        quint32 start;
        quint32 end;
        const char* symbol;
    };
    // Each module's gradient start and end colours and its symbol name.
    const Case cases[] = {
        {Module::smartScan, 0x5B4CF0, 0xE0408F, "sparkles"},
        {Module::cleanup, 0x1DB45A, 0x0E9AA0, "trash"},
        {Module::photos, 0xF0468F, 0x9B3CF0, "photo.on.rectangle.angled"},
        {Module::clutter, 0xF5A30B, 0xEA5A0C, "doc.on.doc"},
        {Module::spaceLens, 0x8A3FF0, 0x2F6BEB, "circle.circle"},
        {Module::applications, 0x1E8FE0, 0x10C2D8, "square.grid.2x2"},
        {Module::performance, 0xE5333F, 0xFB7A5C, "gauge.with.dots.needle.67percent"},
        {Module::settings, 0x8E8E9A, 0x55555F, "gearshape.fill"},
    };
    for (const Case& c : cases) {
        const ModuleTheme t = theme(c.module);
        // Module colours are expected to be the same in both appearances, so both resolutions are
        // checked against one value.
        for (const bool dark : {false, true}) {
            // The module's title goes into the failure message so a failing case can be told
            // apart.
            EXPECT_EQ(t.start.resolve(dark).rgb() & 0xFFFFFF, c.start)
                << title(c.module).toStdString();
            EXPECT_EQ(t.end.resolve(dark).rgb() & 0xFFFFFF, c.end) << title(c.module).toStdString();
        }
        EXPECT_EQ(t.symbol, QString::fromLatin1(c.symbol));
    }
}

// Counts its paints, to see whether a change reached it.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    // Raised on each paint event; tests compare it before and after processing events.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// ThemeScope::of walks up the parents to the nearest widget with a theme set, and falls back to
// smartScan when no ancestor has one.
TEST(ThemeScopeTest, NearestScopeWinsAndNoScopeMeansSmartScan) {
    QWidget outer;
    auto* middle = new QWidget(&outer);
    auto* inner = new QWidget(middle);
    // No scope is set anywhere yet, so the fallback applies.
    EXPECT_EQ(ThemeScope::of(inner), theme(Module::smartScan));
    ThemeScope::set(&outer, theme(Module::photos));
    EXPECT_EQ(ThemeScope::of(inner), theme(Module::photos));
    ThemeScope::set(middle, theme(Module::cleanup));
    EXPECT_EQ(ThemeScope::of(inner), theme(Module::cleanup));
    // A scope on a child never changes what its ancestor reads.
    EXPECT_EQ(ThemeScope::of(&outer), theme(Module::photos));
    // Clearing the middle scope lets inner see outer's theme again.
    ThemeScope::clear(middle);
    EXPECT_EQ(ThemeScope::of(inner), theme(Module::photos));
}

TEST(ThemeScopeTest, EqualThemeRepaintsNothingAndNewThemeRepaintsDescendants) {
    QWidget container;
    auto* reader = new PaintCounter(&container);
    reader->resize(20, 20);
    container.resize(40, 40);
    // WA_DontShowOnScreen lets the widget be shown and painted without appearing on the display.
    container.setAttribute(Qt::WA_DontShowOnScreen);
    container.show();
    // Sets the theme once before counting, so the first paint and this change are both flushed
    // before `before` is taken.
    ThemeScope::set(&container, theme(Module::clutter));
    QApplication::processEvents();
    const int before = reader->paints;

    // Setting an equal theme returns false and must schedule no repaint.
    EXPECT_FALSE(ThemeScope::set(&container, theme(Module::clutter)));
    QApplication::processEvents();
    EXPECT_EQ(reader->paints, before);

    // A different theme returns true and repaints the descendant.
    EXPECT_TRUE(ThemeScope::set(&container, theme(Module::spaceLens)));
    QApplication::processEvents();
    EXPECT_GT(reader->paints, before);
}

} // namespace
} // namespace brimvale

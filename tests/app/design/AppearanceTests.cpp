/*
 * Tests that the scheme switch, the design palette, the module backdrop, the Fonts helpers and the
 * application style behave as the design expects under Qt's offscreen platform. Most tests force a
 * scheme with Appearance::setOverride. They then compare grabbed pixels or palette colours with
 * palette tokens resolved for light (false) or dark (true). The fixture puts the override back to
 * light after each test, so the next one starts from the same scheme. FontsTest and
 * ApplicationStyleTest run without the fixture.
 */
#include "WidgetProbe.h"

#include "design/chrome/ModuleBackdrop.h"
#include "design/progress/StorageBar.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Palette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testsupport::grab;
using testsupport::over;
using testsupport::pixelAt;
using testsupport::prepare;

class AppearanceTest : public ::testing::Test {
protected:
    // Restores light rather than clearing the override, so a test that clears it still leaves the
    // light scheme forced for the next test.
    void TearDown() override { Appearance::setOverride(Appearance::Scheme::light); }
};

TEST_F(AppearanceTest, SwitchRepaintsThemedWidgetWithTheOtherColourOfItsPair) {
    StorageBar bar({}, 100, 10);
    prepare(bar, QSize(200, 10));
    const QPointF middle(100, 5);
    // Before the switch, the bar's middle pixel must show the sunk colour's light variant, within
    // a tolerance of 1.
    EXPECT_PRED3(colorsClose, pixelAt(grab(bar), middle), palette::sunk.resolve(false), 1);

    // The widget is shown: the switch alone must schedule its repaint.
    int paintsSeen = 0;
    struct Watcher : QObject {
        int* count;
        explicit Watcher(int* c) : count(c) {}
        // Counts Paint events and returns false so they still reach the bar and painting happens.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                ++*count;
            }
            return false;
        }
    } watcher(&paintsSeen);
    bar.installEventFilter(&watcher);
    QSignalSpy changed(&Appearance::instance(), &Appearance::changed);
    Appearance::setOverride(Appearance::Scheme::dark);
    // processEvents delivers the repaint the switch scheduled; without it paintsSeen would stay 0.
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(paintsSeen, 0);
    EXPECT_PRED3(colorsClose, pixelAt(grab(bar), middle), palette::sunk.resolve(true), 1);

    // Forcing the scheme already in force changes nothing.
    Appearance::setOverride(Appearance::Scheme::dark);
    // Still one signal: forcing dark again emitted nothing.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AppearanceTest, WithoutOverrideTheWindowColourDecides) {
    EXPECT_TRUE(Appearance::isDarkWindowColor(QColor(0x20, 0x20, 0x24)));
    EXPECT_FALSE(Appearance::isDarkWindowColor(QColor(0xEF, 0xF0, 0xF1)));
    const QPalette original = QGuiApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    QApplication::setPalette(dark);
    // With the override cleared, the application palette's window colour decides; grey 0x1E counts
    // as dark.
    Appearance::setOverride(std::nullopt);
    EXPECT_TRUE(Appearance::isDark());
    QApplication::setPalette(original);
    QApplication::processEvents();
    // Putting back the original palette and processing events makes isDark follow it back to
    // light.
    EXPECT_FALSE(Appearance::isDark());
}

TEST_F(AppearanceTest, BackdropStrengthsFollowTheAppearance) {
    // Bottom-left lies halfway along the diagonal wash (the end colour at strength B) and beyond
    // the reach of the radial glow from the top-right corner.
    const ModuleTheme cleanup = theme(Module::cleanup);
    ModuleBackdrop backdrop(cleanup);
    prepare(backdrop, QSize(1000, 700));
    const QPointF bottomLeft(1, 698);
    // The expected bottom-left pixel is the module's end colour at alpha b (0.07 light, 0.16 dark)
    // composited over the canvas, within a tolerance of 3.
    for (const auto& [scheme, b] :
         {std::pair{Appearance::Scheme::light, 0.07}, std::pair{Appearance::Scheme::dark, 0.16}}) {
        Appearance::setOverride(scheme);
        const QColor canvas = palette::canvas.resolve();
        QColor end = cleanup.end.resolve();
        end.setAlphaF(static_cast<float>(b));
        EXPECT_PRED3(colorsClose, pixelAt(grab(backdrop), bottomLeft), over(end, canvas), 3);
    }
}

TEST_F(AppearanceTest, DesignPaletteFollowsTheScheme) {
    EXPECT_EQ(Appearance::palette().color(QPalette::Window), palette::canvas.resolve(false));
    Appearance::setOverride(Appearance::Scheme::dark);
    EXPECT_EQ(Appearance::palette().color(QPalette::Window), palette::canvas.resolve(true));
    EXPECT_EQ(Appearance::palette().color(QPalette::Highlight), palette::amber.resolve(true));
}

// Menus, combo box lists, tool tips and dialogs open as windows of their own and take the
// application's palette, not their parent's: they must still wear the design colours, also after
// something sets a new application palette (which drops palettes set per class).
TEST_F(AppearanceTest, MenusPopupsAndDialogsWearTheDesignPalette) {
    QWidget window;
    Appearance::adopt(&window);
    const auto lightness = [](const QColor& color) { return color.toHsl().lightnessF(); };
    for (const auto scheme : {Appearance::Scheme::dark, Appearance::Scheme::light}) {
        const bool dark = scheme == Appearance::Scheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::setOverride(scheme);
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Reveal in Files"));
        menu.addAction(QStringLiteral("Move to Trash"));
        QMessageBox box(&window);
        box.setText(QStringLiteral("Empty the Trash?"));
        QFileDialog chooser(&window);
        QComboBox combo(&window);
        combo.addItems({QStringLiteral("System"), QStringLiteral("Dark")});
        // The combo box's list lives in a window of its own; the assertion guarantees the check
        // covers a separate window, not `window` itself.
        QWidget* list = combo.view()->window();
        ASSERT_NE(list, &window);
        for (QWidget* popup : std::initializer_list<QWidget*>{&menu, &box, &chooser, list}) {
            SCOPED_TRACE(popup->metaObject()->className());
            // Polishing applies the style's palette as showing would, without putting the widget
            // on screen.
            popup->ensurePolished(); // as showing does
            EXPECT_EQ(popup->palette().color(QPalette::Window), palette::canvas.resolve(dark));
            EXPECT_EQ(popup->palette().color(QPalette::Text), palette::primaryText.resolve(dark));
        }
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText),
                  palette::primaryText.resolve(dark));

        // What the menu really shows: its background on the scheme's side of the middle.
        menu.setAttribute(Qt::WA_DontShowOnScreen);
        // WA_DontShowOnScreen lets the menu pop up and be grabbed without a visible window.
        menu.popup(QPoint(0, 0));
        const QImage picture = menu.grab().toImage();
        menu.hide();
        const QColor background = pixelAt(picture, QPointF(picture.width() - 4, 3));
        // A pixel near the top-right corner stands for the background: its lightness must be below
        // 0.5 in dark and at least 0.5 in light.
        EXPECT_EQ(lightness(background) < 0.5f, dark) << background.name().toStdString();
    }

    Appearance::setOverride(Appearance::Scheme::dark);
    const QPalette platform = QGuiApplication::palette();
    // Setting the application palette again drops palettes set per class. A menu made afterwards
    // must still get the dark canvas, so the design palette survives this reset.
    QApplication::setPalette(platform);
    QApplication::processEvents();
    QMenu menu(&window);
    menu.ensurePolished();
    EXPECT_EQ(menu.palette().color(QPalette::Window), palette::canvas.resolve(true));
}

TEST(FontsTest, FractionalPixelSizesBecomePointSizesAtTheScreensDpi) {
    // The offscreen platform reports 96 dpi; sizes must not assume it.
    EXPECT_DOUBLE_EQ(Fonts::logicalDpi(), QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    EXPECT_DOUBLE_EQ(Fonts::logicalDpi(), 96.0);
    for (const qreal pixels : {10.5, 12.5, 13.5, 26.0}) {
        const QFont font = Fonts::system(pixels, QFont::DemiBold);
        // At 96 dpi a size in pixels becomes points by multiplying by 72/96, so 12.5 px gives
        // 9.375 pt.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), pixels * 72.0 / 96.0);
        // The font's resolved pixel size may differ from the request by rounding, up to half a
        // pixel.
        EXPECT_NEAR(QFontInfo(font).pixelSize(), pixels, 0.5 + 1e-9);
        EXPECT_EQ(font.weight(), QFont::DemiBold);
    }
    // Letter spacing is checked to within 1/64 of a pixel, the step Qt stores it in.
    EXPECT_NEAR(Fonts::tracked(30, QFont::Bold, -0.4).letterSpacing(), -0.4, 1.0 / 64);
}

TEST(FontsTest, DigitsFontHasEqualDigitWidths) {
    const QFontMetricsF metrics(Fonts::monospacedDigits(12, QFont::DemiBold));
    const qreal one = metrics.horizontalAdvance(QLatin1Char('1'));
    // Each digit's advance is compared with the width of '1'; the repeated '0' only checks it
    // twice.
    for (const char digit : QByteArray("0234567890")) {
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), one);
    }
}

TEST(ApplicationStyleTest, OverflowIconsAreFusionsOwnOnceDrawn) {
    // The Fusion style is built separately as the reference, and the unique_ptr owns it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(static_cast<int>(which));
        const QIcon ours = QApplication::style()->standardIcon(which);
        ASSERT_FALSE(ours.isNull());
        const QImage expected = fusion->standardIcon(which).pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(expected.isNull());
        // The icons must match pixel for pixel at 16×16, including the dialog OK icon alongside
        // the two toolbar extension icons.
        EXPECT_EQ(ours.pixmap(QSize(16, 16)).toImage(), expected);
    }
    // A menu bar made with the style shows its overflow button with that icon.
    QMenuBar bar;
    // The first QToolButton child of the menu bar is taken as its overflow button, and it must
    // have a drawable icon.
    const auto* overflow = bar.findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->icon().pixmap(QSize(16, 16)).isNull());
}

} // namespace
} // namespace brimvale

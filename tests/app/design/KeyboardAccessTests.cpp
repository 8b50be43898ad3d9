// The design system from the keyboard and over the accessibility bus: the focus ring of each
// control in both schemes, Return on buttons, and the painted texts read as static text.
#include "FocusProbe.h"
#include "WidgetProbe.h"

#include "design/results/SizeText.h"
#include "design/style/Appearance.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"

#include <QAccessible>
#include <QDialog>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;

// A window in the design palette of one scheme and the Cleanup theme, holding one control.
struct SchemeWindow {
    // Owns the control added to its layout, so each control is destroyed with its host.
    QWidget window;
    // The scheme override is global. It is set before adopt so the window takes that scheme's
    // palette, and the canvas fill gives a known background against which the ring's pixels are
    // counted. The 20-pixel margins leave room around the control.
    explicit SchemeWindow(Appearance::Scheme scheme) {
        Appearance::setOverride(scheme);
        Appearance::adopt(&window);
        ThemeScope::set(&window, theme(Module::cleanup));
        fillBackground(window, palette::canvas.resolve());
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
    }
    // Restoring light resets the global override, so the next test or loop step starts from the
    // light scheme whatever this one set.
    ~SchemeWindow() { Appearance::setOverride(Appearance::Scheme::light); }
};

// make builds a new unparented button on each call, so every loop step gets its own instance to
// put into a fresh host.
struct FocusCase {
    const char* name;
    std::function<QAbstractButton*()> make;
};

// Built once on first use and shared by the focus tests and the key tests: both button kinds, a
// destructive primary, a secondary with a symbol, and the scan button.
const std::vector<FocusCase>& controls() {
    static const std::vector<FocusCase> cases{
        {"primary", [] { return new PrimaryButton(QStringLiteral("Clean 2.4 GB")); }},
        {"destructive primary", [] { return new PrimaryButton(QStringLiteral("Delete"), true); }},
        {"secondary", [] { return new SecondaryButton(QStringLiteral("Review")); }},
        {"secondary with symbol",
         [] {
             auto* button = new SecondaryButton(QStringLiteral("Put Back"));
             button->setSymbol(QStringLiteral("arrow.uturn.backward.circle"));
             return button;
         }},
        {"scan", [] { return new ScanButton(QStringLiteral("Scan")); }},
    };
    return cases;
}

TEST(FocusRingTest, EveryButtonShowsAnOpaqueAccentRingInBothSchemes) {
    // A fresh host for each scheme and control keeps focus and palette from leaking between cases.
    for (const auto scheme : {Appearance::Scheme::light, Appearance::Scheme::dark}) {
        for (const auto& control : controls()) {
            SchemeWindow host(scheme);
            QAbstractButton* button = control.make();
            host.window.layout()->addWidget(button);
            prepare(host.window, QSize(260, 240));
            // A ring crosses the control's top and bottom: at least its width in solid pixels
            // (a faint or thin ring gives none of the opaque accent).
            const int shapeWidth = button->width() - 30;
            EXPECT_GE(accentPixelsAddedByFocus(host.window, *button), shapeWidth)
                << control.name << (scheme == Appearance::Scheme::dark ? " dark" : " light");
        }
    }
}

TEST(FocusRingTest, RingTakesTheAccentOfTheSurroundingPalette) {
    SchemeWindow host(Appearance::Scheme::light);
    // The button inherits the Highlight colour set on the window's palette, and its ring must use
    // that colour.
    QPalette tinted = host.window.palette();
    tinted.setColor(QPalette::Highlight, QColor(0x1E, 0x6B, 0xD6));
    host.window.setPalette(tinted);
    auto* button = new SecondaryButton(QStringLiteral("Review"));
    host.window.layout()->addWidget(button);
    prepare(host.window, QSize(200, 80));
    EXPECT_EQ(accentOf(*button), QColor(0x1E, 0x6B, 0xD6));
    // Here the bar is the button's full width.
    EXPECT_GE(accentPixelsAddedByFocus(host.window, *button), button->width());
}

TEST(ButtonKeysTest, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes) {
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
    };
    // Return, keypad Enter and Space each click once. Return with Control or Alt, and a plain
    // letter, click nothing.
    const std::vector<KeyCase> keys{
        {Qt::Key_Return, Qt::NoModifier, 1},  {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Space, Qt::NoModifier, 1},   {Qt::Key_Return, Qt::ControlModifier, 0},
        {Qt::Key_Return, Qt::AltModifier, 0}, {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const auto& control : controls()) {
        for (const auto& key : keys) {
            // Each key gets a new host and button, so a click from one key cannot be counted under
            // the next.
            SchemeWindow host(Appearance::Scheme::light);
            QAbstractButton* button = control.make();
            host.window.layout()->addWidget(button);
            prepare(host.window, QSize(260, 240));
            QApplication::setActiveWindow(&host.window);
            button->setFocus();
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::keyClick(button, key.key, key.modifiers);
            EXPECT_EQ(clicked.count(), key.presses)
                << control.name << " key " << key.key << " modifiers " << key.modifiers.toInt();
        }
    }
}

TEST(ButtonKeysTest, ReturnInADialogPressesTheFocusedButtonOnly) {
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* secondary = new SecondaryButton(QStringLiteral("Continue Without"));
    auto* primary = new PrimaryButton(QStringLiteral("Start"));
    layout->addWidget(secondary);
    layout->addWidget(primary);
    prepare(dialog);
    QApplication::setActiveWindow(&dialog);
    QSignalSpy secondaryClicks(secondary, &QAbstractButton::clicked);
    QSignalSpy primaryClicks(primary, &QAbstractButton::clicked);

    secondary->setFocus();
    // The key goes to whatever the application reports as focused, so the check also proves that
    // setFocus moved focus to that button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(secondaryClicks.count(), 1);
    EXPECT_EQ(primaryClicks.count(), 0);
    // The dialog staying visible shows that Return did not also run the dialog's accept, which
    // would have hidden it.
    EXPECT_TRUE(dialog.isVisible());

    primary->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(secondaryClicks.count(), 1);
    EXPECT_EQ(primaryClicks.count(), 1);
}

TEST(TextAccessibilityTest, PaintedTextsAreStaticTextNamedByWhatTheyShow) {
    TextView free(QStringLiteral("46.91 GB free"));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&free);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::StaticText);
    EXPECT_EQ(view->text(QAccessible::Name), "46.91 GB free");
    // The name follows the text; a name given on purpose wins.
    free.setText(QStringLiteral("218 items · 1.65 GB found"));
    EXPECT_EQ(view->text(QAccessible::Name), "218 items · 1.65 GB found");
    free.setAccessibleName(QStringLiteral("Found"));
    EXPECT_EQ(view->text(QAccessible::Name), "Found");

    // The digit separators spell 1.9 billion bytes, and the accessible name must equal what
    // sizeText formats for that count.
    SizeText size(1'900'000'000, QFont::DemiBold);
    QAccessibleInterface* sized = QAccessible::queryAccessibleInterface(&size);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->role(), QAccessible::StaticText);
    EXPECT_EQ(sized->text(QAccessible::Name), sizeText(1'900'000'000));
}

TEST(TextAccessibilityTest, TextsInsideAWidgetAreItsChildrenOnTheBus) {
    QWidget box;
    auto* layout = new QHBoxLayout(&box);
    layout->addWidget(new TextView(QStringLiteral("Welcome to Brimvale")));
    layout->addWidget(new SecondaryButton(QStringLiteral("Continue Without")));
    prepare(box);
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&box);
    // There are exactly two children, in layout order: the text view first, then the button, each
    // named by its visible text.
    ASSERT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(parent->child(0)->text(QAccessible::Name), "Welcome to Brimvale");
    EXPECT_EQ(parent->child(1)->role(), QAccessible::Button);
    EXPECT_EQ(parent->child(1)->text(QAccessible::Name), "Continue Without");
}

} // namespace
} // namespace brimvale

/*
 * Keeps one record for the whole process of whether the dark colours are in force. It is decided
 * by an override, then the user preference, then the desktop scheme, and last the platform window
 * colour. Each setter stores its input and reevaluates, and only a flip of the result does any
 * work. A flip pushes the rebuilt design palette onto adopted windows and stock popup classes,
 * repaints every widget of every top-level window, and emits changed. An application-wide event
 * filter reevaluates on palette or theme changes and restores the stock popup palettes that such a
 * change drops.
 */
#include "design/style/Appearance.h"

#include "design/style/Palette.h"
#include "design/style/StockPalettes.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace brimvale {

namespace {

std::optional<Appearance::Scheme> schemeFromEnvironment() {
    // The value is trimmed and lower-cased, so " Dark " counts as dark; any other value, or no
    // variable, gives no override.
    const QByteArray value = qgetenv("BRIMVALE_APPEARANCE").trimmed().toLower();
    if (value == "dark") {
        return Appearance::Scheme::dark;
    }
    if (value == "light") {
        return Appearance::Scheme::light;
    }
    return std::nullopt;
}

// Windows that take the design palette; pruned as they go away.
std::vector<QPointer<QWidget>>& adoptedWindows() {
    // QPointer makes a destroyed window read as null, so it is erased instead of dereferenced.
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

Appearance& Appearance::instance() {
    static Appearance* appearance = new Appearance(); // lives as long as the process
    return *appearance;
}

Appearance::Appearance() : override_(schemeFromEnvironment()) {
    // The starting value is computed directly rather than through reevaluate, so nothing repaints
    // and changed is not emitted during construction.
    dark_ = computeDark();
    // If no application exists yet, the filter is never installed, and later palette or theme
    // changes go unwatched.
    if (qApp != nullptr) {
        qApp->installEventFilter(this);
    }
}

bool Appearance::isDark() {
    return instance().dark_;
}

void Appearance::setOverride(std::optional<Scheme> scheme) {
    Appearance& self = instance();
    self.override_ = scheme;
    self.reevaluate();
}

std::optional<Appearance::Scheme> Appearance::override() {
    return instance().override_;
}

void Appearance::setPreference(Preference preference) {
    Appearance& self = instance();
    self.preference_ = preference;
    self.reevaluate();
}

Appearance::Preference Appearance::preference() {
    return instance().preference_;
}

void Appearance::setDesktopScheme(std::optional<Scheme> scheme) {
    Appearance& self = instance();
    self.desktop_ = scheme;
    self.reevaluate();
}

std::optional<Appearance::Scheme> Appearance::desktopScheme() {
    return instance().desktop_;
}

bool Appearance::isDarkWindowColor(const QColor& color) {
    // Example: a mid grey with lightness exactly 0.5 counts as light; only values below half read
    // as dark.
    return color.toHsl().lightnessF() < 0.5f;
}

bool Appearance::computeDark() const {
    if (override_) {
        return *override_ == Scheme::dark;
    }
    if (preference_ != Preference::system) {
        return preference_ == Preference::dark;
    }
    if (desktop_) {
        return *desktop_ == Scheme::dark;
    }
    // The application palette is the platform's: the design palette goes on windows and on the
    // classes of stock popups only.
    return isDarkWindowColor(QGuiApplication::palette().color(QPalette::Window));
}

void Appearance::reevaluate() {
    const bool dark = computeDark();
    // When the result is unchanged, no palette is set, nothing repaints and changed is not
    // emitted.
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    auto& windows = adoptedWindows();
    std::erase_if(windows, [](const QPointer<QWidget>& window) { return window.isNull(); });
    const QPalette designPalette = palette();
    for (const auto& window : windows) {
        window->setPalette(designPalette);
    }
    if (qApp != nullptr) {
        stockpalettes::apply(designPalette);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->update();
            // Every descendant is asked to repaint, so widgets that resolve ColorPairs while
            // painting pick up the new scheme.
            for (QWidget* child : window->findChildren<QWidget*>()) {
                child->update();
            }
        }
    }
    emit changed(dark_);
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange ||
                            event->type() == QEvent::ThemeChange)) {
        // The platform palette only matters in the last fallback; with an override, a Light or
        // Dark preference, or a desktop scheme set, this reevaluation leaves the result unchanged.
        reevaluate();
        // A new application palette drops the palettes set for classes of widgets.
        if (!stockpalettes::inForce(palette())) {
            stockpalettes::apply(palette());
        }
    }
    return QObject::eventFilter(watched, event);
}

QPalette Appearance::palette() {
    using namespace palette;
    const bool dark = isDark();
    QPalette result;
    const QColor window = canvas.resolve(dark);
    const QColor text = primaryText.resolve(dark);
    const QColor base = ColorPair{0xFFFFFF, 0x17191D}.resolve(dark); // not a named design colour
    // Active and Inactive get the same colours, so a window does not recolour when it loses focus.
    // Disabled is filled in separately below, with the faint ink for text.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        result.setColor(group, QPalette::Window, window);
        result.setColor(group, QPalette::WindowText, text);
        result.setColor(group, QPalette::Base, base);
        result.setColor(group, QPalette::AlternateBase, sunk.resolve(dark));
        result.setColor(group, QPalette::Text, text);
        result.setColor(group, QPalette::Button, sunk.resolve(dark));
        result.setColor(group, QPalette::ButtonText, text);
        result.setColor(group, QPalette::PlaceholderText, ink3.resolve(dark));
        result.setColor(group, QPalette::Highlight, amber.resolve(dark));
        result.setColor(group, QPalette::HighlightedText, amberInk.resolve(dark));
        result.setColor(group, QPalette::Link, amber.resolve(dark));
        result.setColor(group, QPalette::Mid, line.resolve(dark));
        result.setColor(group, QPalette::Midlight, line.resolve(dark));
        result.setColor(group, QPalette::Dark, ink3.resolve(dark));
        result.setColor(group, QPalette::Light, base);
        result.setColor(group, QPalette::ToolTipBase, base);
        result.setColor(group, QPalette::ToolTipText, text);
    }
    result.setColor(QPalette::Disabled, QPalette::Window, window);
    result.setColor(QPalette::Disabled, QPalette::Base, base);
    result.setColor(QPalette::Disabled, QPalette::WindowText, ink3.resolve(dark));
    result.setColor(QPalette::Disabled, QPalette::Text, ink3.resolve(dark));
    result.setColor(QPalette::Disabled, QPalette::ButtonText, ink3.resolve(dark));
    result.setColor(QPalette::Disabled, QPalette::Button, sunk.resolve(dark));
    // The style etches disabled menu items with the light colour: the base keeps them flat.
    result.setColor(QPalette::Disabled, QPalette::Light, base);
    return result;
}

void Appearance::adopt(QWidget* window) {
    auto& windows = adoptedWindows();
    // Dead entries are pruned before adding. Adopting the same window twice keeps two entries that
    // point at it.
    std::erase_if(windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    windows.emplace_back(window);
    window->setPalette(palette());
}

} // namespace brimvale

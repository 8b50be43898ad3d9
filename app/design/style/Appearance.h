#pragma once

#include <QObject>
#include <QPalette>

#include <optional>

class QWidget;

namespace brimvale {

// Light or dark. In order, the first that says decides: an override (setOverride, for tests and
// the gallery, or the environment variable BRIMVALE_APPEARANCE, "light" or "dark"); the user's
// preference when it is Light or Dark; the desktop's colour scheme (setDesktopScheme, from the
// settings portal); the lightness of the platform palette's window colour. A change repaints
// every top-level window and gives them the palette built from the design colours; stock menus,
// tool tips, combo box lists and dialogs get it too (see StockPalettes.h).
class Appearance : public QObject {
    Q_OBJECT
public:
    enum class Scheme { light, dark };
    // The user's choice: follow the desktop, or one scheme always.
    enum class Preference { system, light, dark };

    static Appearance& instance();

    // Whether the dark colours are in force now.
    static bool isDark();
    // Forces a scheme, or follows the desktop again with none.
    static void setOverride(std::optional<Scheme> scheme);
    static std::optional<Scheme> override();
    // The user's choice (System until set).
    static void setPreference(Preference preference);
    static Preference preference();
    // What the desktop asks for; none when it states no preference or cannot be asked.
    static void setDesktopScheme(std::optional<Scheme> scheme);
    static std::optional<Scheme> desktopScheme();

    // The widget palette made from the design colours for the current scheme, so stock widgets
    // follow: window = canvas, highlight = amber, text and placeholder from the inks.
    static QPalette palette();
    // Gives a window the design palette now and after every change of scheme.
    static void adopt(QWidget* window);

    // Whether a window colour reads as dark (lightness below half).
    static bool isDarkWindowColor(const QColor& color);

signals:
    void changed(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Appearance();
    void reevaluate();
    bool computeDark() const;

    std::optional<Scheme> override_;
    Preference preference_ = Preference::system;
    std::optional<Scheme> desktop_;
    bool dark_ = false;
};

} // namespace brimvale

#pragma once

#include <QObject>
#include <QPalette>

#include <optional>

class QWidget;

namespace brimvale {

// Light or dark. The desktop decides (through the lightness of the platform palette's window
// colour) unless an override is set: by setOverride (tests, the gallery) or by the environment
// variable BRIMVALE_APPEARANCE ("light" or "dark"). A change repaints every top-level window
// and gives them the palette built from the design colours.
class Appearance : public QObject {
    Q_OBJECT
public:
    enum class Scheme { light, dark };

    static Appearance& instance();

    // Whether the dark colours are in force now.
    static bool isDark();
    // Forces a scheme, or follows the desktop again with none.
    static void setOverride(std::optional<Scheme> scheme);
    static std::optional<Scheme> override();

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
    bool dark_ = false;
};

} // namespace brimvale

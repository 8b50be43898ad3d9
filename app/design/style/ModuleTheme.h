#pragma once

#include "design/style/ColorPair.h"
#include "models/Module.h"

#include <QLinearGradient>
#include <QMetaType>
#include <QString>

class QWidget;

namespace brimvale {

// A module's two gradient colours and the symbol that stands for it.
struct ModuleTheme {
    ColorPair start;
    ColorPair end;
    QString symbol;

    bool operator==(const ModuleTheme&) const = default;

    // The theme gradient: `start` at the top-leading corner to `end` at the bottom-trailing
    // corner of whatever shape it fills (object mode, so non-square shapes stretch it).
    QLinearGradient gradient() const;
};

// The theme of a module.
ModuleTheme theme(Module module);

// The theme in force for a widget: set on a container with set(), read by every widget below it
// with of(). Without a container that sets one, the Smart Scan theme.
class ThemeScope {
public:
    // Sets the theme of `container` and the widgets below it. An equal theme changes nothing and
    // returns false; a different one repaints the widgets below and returns true.
    static bool set(QWidget* container, const ModuleTheme& theme);
    // Removes a container's theme so it reads its ancestors' again.
    static void clear(QWidget* container);
    // The nearest theme set on the widget or an ancestor; the Smart Scan theme otherwise.
    static ModuleTheme of(const QWidget* widget);
    // The theme used where no container sets one.
    static const ModuleTheme& fallback();
};

} // namespace brimvale

Q_DECLARE_METATYPE(brimvale::ModuleTheme)

#pragma once

#include <QColor>
#include <QtGlobal>

namespace brimvale {

// One colour of the interface: an sRGB value for the light and one for the dark appearance, each
// 0xRRGGBB (bits above are ignored), always opaque. Resolved each time it is painted, so a switch
// of appearance recolours everything without anyone keeping a resolved copy.
struct ColorPair {
    quint32 light = 0;
    quint32 dark = 0;

    // The colour for the given appearance.
    QColor resolve(bool inDark) const;
    // The colour for the current appearance (Appearance::isDark()).
    QColor resolve() const;
    // The current colour at the given opacity.
    QColor withOpacity(qreal opacity) const;

    bool operator==(const ColorPair&) const = default;
};

// The same value in both appearances.
constexpr ColorPair fixedColor(quint32 value) {
    return ColorPair{value, value};
}

} // namespace brimvale

#pragma once

#include "design/style/ColorPair.h"

#include <QColor>

namespace brimvale::palette {

// The named colours every screen is painted with.
inline constexpr ColorPair amber{0xE8901A, 0xF2A43A};
inline constexpr ColorPair amberInk{0x1C1305, 0x1C1305};
inline constexpr ColorPair amberSoft{0xFCEBD0, 0x3A2810};
inline constexpr ColorPair amberText{0x9A5A00, 0xF5B65C};
inline constexpr ColorPair discard{0xD2392B, 0xFF5B4B};
inline constexpr ColorPair keep{0x16874A, 0x3DCB80};
inline constexpr ColorPair canvas{0xF3F4F6, 0x0D0E11};
inline constexpr ColorPair sunk{0xE8EAEE, 0x21242A};
inline constexpr ColorPair line{0xDCDFE5, 0x2B2F37};
inline constexpr ColorPair ink2{0x575D69, 0xA3A9B4};
inline constexpr ColorPair ink3{0x868C97, 0x6F7581};
inline constexpr ColorPair neutralSegment{0x9AA1AD, 0x5E6470};

// Colours of our own choosing where the platform would supply them (no such platform here).

// The primary text colour: black in light, white in dark; tracks and borders use it faintly.
inline constexpr ColorPair primaryText{0x000000, 0xFFFFFF};
// The divider line between a bar and what lies above it.
inline constexpr ColorPair divider = line;

// The primary text colour at an opacity.
QColor primaryTextAt(qreal opacity);
// Captions of tables: black at 0.50 in light, white at 0.55 in dark (not ink2).
QColor secondaryForeground();
// The translucent fill standing in for the regular material of glass cards.
QColor regularMaterial();
// The translucent fill standing in for the ultra-thin material of capsules and bars.
QColor ultraThinMaterial();

} // namespace brimvale::palette

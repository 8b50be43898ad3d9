#pragma once

#include <QFont>

namespace brimvale {

// Fonts of the interface: the application's font family at a size in logical pixels, which may
// be fractional (10.5, 12.5, ...). Sizes become point sizes through the screen's logical DPI.
struct Fonts {
    // The system font at `size` pixels with the given weight.
    static QFont system(qreal size, QFont::Weight weight = QFont::Normal);
    // The same with a tracking (letter spacing) in pixels, negative to tighten.
    static QFont tracked(qreal size, QFont::Weight weight, qreal tracking);
    // A font whose digits all have the same width (for figures that change while shown).
    static QFont monospacedDigits(qreal size, QFont::Weight weight = QFont::Normal);
    // A fixed-pitch font (paths shown in a monospaced design).
    static QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);

    // The point size that draws `pixels` logical pixels high on the primary screen.
    static qreal pointSizeFor(qreal pixels);
    // The logical DPI of the primary screen (96 without a screen).
    static qreal logicalDpi();
};

} // namespace brimvale

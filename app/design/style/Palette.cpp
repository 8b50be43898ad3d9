/*
 * Computes the palette colours that carry an opacity: each one resolves a colour pair and then
 * replaces its alpha.
 */
#include "design/style/Palette.h"

#include "design/style/Appearance.h"

namespace brimvale::palette {

namespace {

QColor translucent(quint32 light, quint32 dark, qreal opacity) {
    QColor color = ColorPair{light, dark}.resolve();
    // Replaces whatever alpha resolve() gave; an opacity of 0.78 yields alpha of about 199 out of
    // 255.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

QColor primaryTextAt(qreal opacity) {
    return primaryText.withOpacity(opacity);
}

QColor secondaryForeground() {
    // The appearance is checked on every call, not cached.
    return translucent(0x000000, 0xFFFFFF, Appearance::isDark() ? 0.55 : 0.50);
}

QColor regularMaterial() {
    return translucent(0xFFFFFF, 0x1C1E23, 0.78);
}

QColor ultraThinMaterial() {
    return translucent(0xFFFFFF, 0x2A2D34, 0.45);
}

} // namespace brimvale::palette

/*
 * Turns a ColorPair into a QColor by picking the light or dark value, masking it to 24 bits and
 * splitting it into red, green and blue bytes; for example, 0x17191D gives 23, 25 and 29.
 */
#include "design/style/ColorPair.h"

#include "design/style/Appearance.h"

namespace brimvale {

QColor ColorPair::resolve(bool inDark) const {
    const quint32 value = (inDark ? dark : light) & 0xFFFFFFu;
    return QColor::fromRgb(static_cast<int>((value >> 16) & 0xFF),
                           static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
}

QColor ColorPair::resolve() const {
    return resolve(Appearance::isDark());
}

QColor ColorPair::withOpacity(qreal opacity) const {
    QColor color = resolve();
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace brimvale

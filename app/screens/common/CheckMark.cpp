/*
 * Chooses and paints the check-mark symbol for a check state that may be unchecked, checked or
 * mixed.
 */
#include "common/CheckMark.h"

#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/symbols/Symbols.h"

#include <QPainter>

namespace brimvale {

const char* CheckMark::symbolFor(std::optional<bool> state) {
    // An empty optional stands for the mixed state.
    if (!state) {
        return "minus.square.fill";
    }
    return *state ? "checkmark.square.fill" : "square";
}

void CheckMark::paint(QPainter& painter, const QRectF& box, std::optional<bool> state,
                      const QWidget* widget) {
    const QString name = QString::fromLatin1(symbolFor(state));
    // Only a held false matches here; an empty optional compares unequal to false, so the mixed
    // mark takes the gradient.
    if (state == false) {
        Symbols::paint(painter, box, name, palette::ink3.resolve());
    } else {
        Symbols::paint(painter, box, name, ThemeScope::of(widget).gradient());
    }
}

} // namespace brimvale

#pragma once

#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace brimvale {

// The check box mark of lists and tables: "checkmark.square.fill" when checked, "minus.square.fill"
// when mixed (no state), "square" when unchecked; the filled marks in the module theme's gradient
// (read for `widget`), the empty one in ink3.
struct CheckMark {
    static void paint(QPainter& painter, const QRectF& box, std::optional<bool> state,
                      const QWidget* widget);
    // The symbol name shown for a state.
    static const char* symbolFor(std::optional<bool> state);
};

} // namespace brimvale

/*
 * Checks whether a widget shows whole through its chain of parents, and scrolls the scroll areas
 * that hold it to reveal it.
 */
#include "design/focus/InView.h"

#include <QScrollArea>
#include <QWidget>

namespace brimvale::inView {

bool whole(const QWidget& widget) {
    if (!widget.isVisible()) {
        return false;
    }
    QRect shown = widget.rect();
    const QWidget* inner = &widget;
    // Translates the widget's rectangle into each parent's coordinates in turn, stopping at the
    // window so that the window's own position is not counted.
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr && !inner->isWindow();
         outer = outer->parentWidget()) {
        shown.translate(inner->pos());
        if (!outer->rect().contains(shown)) {
            return false;
        }
        inner = outer;
    }
    return true;
}

void bring(QWidget& widget) {
    // Every enclosing scroll area is asked, so nested areas each scroll.
    for (QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(&widget, 0, 0);
        }
    }
}

} // namespace brimvale::inView

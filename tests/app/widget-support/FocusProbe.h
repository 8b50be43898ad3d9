#pragma once

#include "WidgetProbe.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace brimvale::testsupport {

// The focus ring's colour on `widget`: its palette's accent, opaque.
inline QColor accentOf(const QWidget& widget) {
    QColor accent = widget.palette().color(QPalette::Active, QPalette::Highlight);
    accent.setAlpha(255);
    return accent;
}

// How many pixels of `window` show the accent of `target` (within a few steps per channel) once
// `target` has the keyboard focus that did not before: the window is painted with the focus
// elsewhere, then on `target`. The window must be shown.
inline int accentPixelsAddedByFocus(QWidget& window, QWidget& target) {
    QApplication::setActiveWindow(&window);
    target.clearFocus();
    QApplication::processEvents();
    const QImage before = grab(window);
    target.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!target.hasFocus()) {
        return -1;
    }
    const QImage after = grab(window);
    const QColor accent = accentOf(target);
    int added = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (colorDistance(after.pixelColor(x, y), accent) <= 6 &&
                colorDistance(before.pixelColor(x, y), accent) > 6) {
                ++added;
            }
        }
    }
    return added;
}

} // namespace brimvale::testsupport

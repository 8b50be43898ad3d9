#pragma once

#include <QKeyEvent>

namespace brimvale::menuKey {

// The keys that open the context menu of what has the focus: the Menu key, or Shift+F10.
[[nodiscard]] inline bool matches(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace brimvale::menuKey

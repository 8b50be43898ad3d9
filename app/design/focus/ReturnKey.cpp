/*
 * Matches Return and Enter and turns them into a button click, as Space does for buttons.
 */
#include "design/focus/ReturnKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace brimvale::returnKey {

bool matches(const QKeyEvent& event) {
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers chords =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return returnKey && chords == Qt::NoModifier;
}

bool press(QAbstractButton& button, QKeyEvent& event) {
    if (!matches(event) || !button.isEnabled()) {
        return false;
    }
    event.accept();
    // An auto-repeated key is still accepted, but only the first press clicks.
    if (!event.isAutoRepeat()) {
        button.click();
    }
    return true;
}

} // namespace brimvale::returnKey

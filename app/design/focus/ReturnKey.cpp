#include "design/focus/ReturnKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace brimvale::returnKey {

bool press(QAbstractButton& button, QKeyEvent& event) {
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers chords =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!returnKey || chords != Qt::NoModifier || !button.isEnabled()) {
        return false;
    }
    event.accept();
    if (!event.isAutoRepeat()) {
        button.click();
    }
    return true;
}

} // namespace brimvale::returnKey

#pragma once

class QAbstractButton;
class QKeyEvent;

namespace brimvale::returnKey {

// Return or Enter (on the keypad too) without Ctrl, Alt or Meta.
[[nodiscard]] bool matches(const QKeyEvent& event);

// Return or Enter (without Ctrl, Alt or Meta) on a focused, enabled button presses it, as Space
// does; true when the key was taken. Buttons call it first from their keyPressEvent.
[[nodiscard]] bool press(QAbstractButton& button, QKeyEvent& event);

} // namespace brimvale::returnKey

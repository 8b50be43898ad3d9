#pragma once

#include <QAccessible>

#include <optional>

class QAbstractButton;

namespace brimvale {

// A button the user checks or picks: a switch, a box standing for a group of items, a segment of a
// tab picker. It tells the accessibility bus what it shows, and the bus's actions press it as the
// mouse and Space do, through QAbstractButton::click(), so every way in takes one path to the
// model. Implemented by QAbstractButton subclasses.
class CheckControl {
public:
    CheckControl();
    virtual ~CheckControl() = default;
    CheckControl(const CheckControl&) = delete;
    CheckControl& operator=(const CheckControl&) = delete;

    // What the control shows: on, off, or partly (none).
    [[nodiscard]] virtual std::optional<bool> shownState() const = 0;
    // How the bus reads it: a check box unless told otherwise (a tab picker's segment is a page
    // tab).
    [[nodiscard]] virtual QAccessible::Role accessibleRole() const { return QAccessible::CheckBox; }
};

namespace checkAccessibility {

// Lets the accessibility bus read every check control and every QCheckBox as a check box with its
// state, named by its accessible name or else by its text as shown ("&" kept), and press it
// through click(). Installed once per process.
void install();

// Tells listeners on the bus that the checked or partly-checked state `button` shows changed.
void announceState(QAbstractButton* button);

} // namespace checkAccessibility
} // namespace brimvale

#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace brimvale {

// A question put to the user before a destructive step: a title, a message telling what the step
// does and the one destructive button; the cancel button closes it without doing anything. The
// box shows the icon of the module it is asked over, with `symbol` on it when given.
struct Confirmation {
    QString title;
    QString message;
    QString destructiveButton;
    QString symbol = {};
};

// The width the message of a confirmation wraps at, so that it reads in a few even lines.
inline constexpr int confirmationTextWidth = 440;

// Asks a confirmation over `parent` and calls `confirmed` only when the destructive button is
// pressed; returns at once. Screens hold one so tests can answer without a modal dialog.
using ConfirmHook = std::function<void(QWidget* parent, const Confirmation& confirmation,
                                       std::function<void()> confirmed)>;

// Opens the confirmation over `parent` as a window-modal message box, which deletes itself once
// answered, and returns it. Cancel is the default button, and Return answers Cancel even while the
// destructive button has the focus: only a click (or Space) on the destructive button confirms.
// The destructive button is the design's destructive PrimaryButton (the red capsule). The box
// shows, instead of a stock sign, the icon of the module whose theme is in force over `parent`; its
// title in the design's heading font, and its message wrapped at confirmationTextWidth (or the
// width it needs, when less); both as plain text (file names are no markup). `confirmed` runs when
// the destructive button was pressed, `declined` (when given) when the box closed any other way.
QMessageBox* openConfirmation(QWidget* parent, const Confirmation& confirmation,
                              std::function<void()> confirmed, std::function<void()> declined = {});

// The application's hook: `openConfirmation`.
ConfirmHook messageBoxConfirmation();

} // namespace brimvale

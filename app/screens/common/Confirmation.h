#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace brimvale {

// A question put to the user before a destructive step: a title, a message telling what the step
// does and the one destructive button; the cancel button closes it without doing anything.
struct Confirmation {
    QString title;
    QString message;
    QString destructiveButton;
};

// Asks a confirmation over `parent` and calls `confirmed` only when the destructive button is
// pressed; returns at once. Screens hold one so tests can answer without a modal dialog.
using ConfirmHook = std::function<void(QWidget* parent, const Confirmation& confirmation,
                                       std::function<void()> confirmed)>;

// Opens the confirmation over `parent` as a window-modal message box, which deletes itself once
// answered, and returns it. Cancel is the default button, and Return answers Cancel even while the
// destructive button has the focus: only a click (or Space) on the destructive button confirms.
// The destructive button is painted in the discard colour; the box shows a question mark, no
// warning sign, and its texts as plain text (file names are no markup). `confirmed` runs when the
// destructive button was pressed, `declined` (when given) when the box closed any other way.
QMessageBox* openConfirmation(QWidget* parent, const Confirmation& confirmation,
                              std::function<void()> confirmed, std::function<void()> declined = {});

// The application's hook: `openConfirmation`.
ConfirmHook messageBoxConfirmation();

} // namespace brimvale

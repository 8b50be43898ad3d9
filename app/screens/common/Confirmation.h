#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brimvale {

// A question put to the user before a destructive step: a title, a message and the one
// destructive button; the cancel button closes it without doing anything.
struct Confirmation {
    QString title;
    QString message;
    QString destructiveButton;
};

// Asks a confirmation over `parent` and calls `confirmed` only when the destructive button is
// pressed; returns at once. Screens hold one so tests can answer without a modal dialog.
using ConfirmHook = std::function<void(QWidget* parent, const Confirmation& confirmation,
                                       std::function<void()> confirmed)>;

// The application's hook: a window-modal message box with a destructive button and Cancel.
ConfirmHook messageBoxConfirmation();

} // namespace brimvale

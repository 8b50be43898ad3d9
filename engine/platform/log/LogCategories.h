#pragma once

#include <QLoggingCategory>

// Every logging category of the program, under "brimvale.<name>": shown or hidden with
// QT_LOGGING_RULES (`QT_LOGGING_RULES="brimvale.walker.debug=true"`). Warnings show by default,
// debug messages when turned on. Code without Qt logs through platform/log/Log.h.
namespace ferrow::platform {

// The walker: folders that could not be read, how many readers a walk reads ahead with.
Q_DECLARE_LOGGING_CATEGORY(lcWalker)
// Moving to the Trash and putting back: the items that stayed, and why.
Q_DECLARE_LOGGING_CATEGORY(lcTrash)
// The administrator helper: the requests it refused, and why.
Q_DECLARE_LOGGING_CATEGORY(lcHelper)
// The desktop's services over D-Bus: calls that failed.
Q_DECLARE_LOGGING_CATEGORY(lcBus)
// The application's models (settings, state).
Q_DECLARE_LOGGING_CATEGORY(lcModels)
// The design system (fonts, symbols).
Q_DECLARE_LOGGING_CATEGORY(lcDesign)
// The shell (start-up, windows, tray).
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace ferrow::platform

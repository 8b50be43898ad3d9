#pragma once

#include "shell/StartupProbe.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace brimvale {

// What the program's arguments ask of this run. Read before any window system is reached, so
// that --help, --version and a mistyped option answer on a terminal without a display.
struct CommandLine {
    enum class Action {
        openWindow, // start the application
        printText,  // print `text` on standard output and exit 0 (--help, --help-all, --version)
        refuse,     // print `text` (what is wrong, then the usage) on standard error and exit 2
        fail,       // print `text` (why the window cannot open) on standard error and exit 1
    };
    Action action = Action::openWindow;
    QString text;
    StartupProbeOptions probe;
    // The platform plug-in named by -platform, empty when none was.
    QString platform;
};

// Reads `arguments` (the program's name first). A QCoreApplication must exist: the usage names
// the program as it was started, the version text names the application and its version.
// The options the Qt application itself takes (-platform NAME, -style NAME, -reverse, ...) are
// accepted and left to it.
CommandLine parseCommandLine(const QStringList& arguments);

// Why a window run cannot start in `environment`, or an empty text: Qt would abort the program when
// no platform plug-in is named (-platform, QT_QPA_PLATFORM) and no display is set (DISPLAY,
// WAYLAND_DISPLAY), as on a terminal without a desktop.
QString missingDisplayReason(const CommandLine& commandLine,
                             const QProcessEnvironment& environment);

// Prints the text of a run that ends without a window and gives its exit status.
int answerWithoutWindow(const CommandLine& commandLine);

} // namespace brimvale

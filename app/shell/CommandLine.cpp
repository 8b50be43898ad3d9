/*
 * Reads the program's arguments into a CommandLine that tells the caller what to do: print help or
 * version text, refuse with a reason, or open the window with the screenshot and first-paint
 * probes set. Qt's own options are registered hidden so the parser accepts them. The platform
 * value is kept so missingDisplayReason can tell whether a run has a display. answerWithoutWindow
 * then writes the text to the matching stream and turns the action into an exit code.
 */
#include "shell/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <array>

namespace brimvale {
namespace {

// The options QGuiApplication and QApplication consume themselves, by whether they take a value.
constexpr std::array qtValueOptions{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
// These take no value, so they are registered without a value name below.
constexpr std::array qtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Takes the option by value and returns the flagged copy, so it can wrap a temporary passed
// straight to addOption.
QCommandLineOption hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

CommandLine refusal(const QString& reason, const QCommandLineParser& parser) {
    CommandLine refused;
    refused.action = CommandLine::Action::refuse;
    // The text is built as "name: reason", a blank line, then the full usage, which
    // answerWithoutWindow prints to stderr.
    refused.text = QCoreApplication::applicationName() + QStringLiteral(": ") + reason +
                   QStringLiteral("\n\n") + parser.helpText();
    return refused;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Finds what takes space on this computer, lets you review it "
                       "and moves only what you confirm to the Trash."));
    // Qt's own options are written with one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("CommandLine",
                                    "Save the screen as a PNG image in <file> once the window has "
                                    "painted, then quit."),
        QCoreApplication::translate("CommandLine", "file"));
    const QCommandLineOption reportFirstPaint(
        QStringLiteral("report-first-paint"),
        QCoreApplication::translate("CommandLine",
                                    "Print \"painted rss=<bytes>\" once the window has first "
                                    "painted, then quit."));
    parser.addOption(screenshot);
    parser.addOption(reportFirstPaint);
    // Without these, parse() would fail on "-platform offscreen" and the like with an
    // unknown-option error.
    for (const char* name : qtValueOptions) {
        parser.addOption(hidden(QCommandLineOption(
            QString::fromLatin1(name), QStringLiteral("Qt option"), QStringLiteral("value"))));
    }
    for (const char* name : qtFlagOptions) {
        parser.addOption(
            hidden(QCommandLineOption(QString::fromLatin1(name), QStringLiteral("Qt option"))));
    }

    // parse() rather than process(), so errors come back as a refusal instead of the parser
    // printing and exiting on its own.
    if (!parser.parse(arguments)) {
        return refusal(parser.errorText(), parser);
    }
    // Help, then help-all, then version are checked before positional arguments, so "--help extra"
    // still prints help.
    if (parser.isSet(help)) {
        return {CommandLine::Action::printText, parser.helpText(), {}, {}};
    }
    // Listed by the help as "including generic Qt options": those the program passes on to Qt.
    if (parser.isSet(QStringLiteral("help-all"))) {
        // The hidden options are left out of helpText, so they are listed here by hand, value
        // options with a <value> placeholder.
        QString text = parser.helpText() + QLatin1Char('\n') +
                       QCoreApplication::translate("CommandLine", "Qt's own options:") +
                       QLatin1Char('\n');
        for (const char* name : qtValueOptions) {
            text += QStringLiteral("  -%1 <value>\n").arg(QString::fromLatin1(name));
        }
        for (const char* name : qtFlagOptions) {
            text += QStringLiteral("  -%1\n").arg(QString::fromLatin1(name));
        }
        return {CommandLine::Action::printText, text, {}, {}};
    }
    if (parser.isSet(version)) {
        return {CommandLine::Action::printText,
                QCoreApplication::applicationName() + QLatin1Char(' ') +
                    QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                {},
                {}};
    }
    // Only the first stray argument is named in the reason.
    if (!parser.positionalArguments().isEmpty()) {
        return refusal(QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst()),
                       parser);
    }
    CommandLine run;
    if (parser.isSet(screenshot)) {
        run.probe.screenshotFile = parser.value(screenshot);
        // An option given an empty value, as in "--screenshot=", is refused here.
        if (run.probe.screenshotFile.isEmpty()) {
            return refusal(
                QCoreApplication::translate("CommandLine", "--screenshot needs a file name."),
                parser);
        }
    }
    run.probe.reportFirstPaint = parser.isSet(reportFirstPaint);
    // Empty when -platform was not given; missingDisplayReason takes that to mean no platform was
    // chosen.
    run.platform = parser.value(QStringLiteral("platform"));
    return run;
}

QString missingDisplayReason(const CommandLine& commandLine,
                             const QProcessEnvironment& environment) {
    // Any one of these being non-empty means a platform or display is set, so there is no reason
    // to give.
    for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY")}) {
        if (!environment.value(name).isEmpty()) {
            return {};
        }
    }
    // A platform named on the command line, such as "-platform offscreen", counts as well.
    if (!commandLine.platform.isEmpty()) {
        return {};
    }
    // The reason already ends in a newline, ready to print as it is.
    return QCoreApplication::applicationName() + QStringLiteral(": ") +
           QCoreApplication::translate(
               "CommandLine",
               "No display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. "
               "Start it from the desktop, or with QT_QPA_PLATFORM=offscreen for a run "
               "without a screen.") +
           QLatin1Char('\n');
}

int answerWithoutWindow(const CommandLine& commandLine) {
    switch (commandLine.action) {
    // Printed text exits with 0, a refused command line with 2 and a failure with 1; openWindow
    // falls through to 0, so callers tell it apart by the action, not by the code.
    case CommandLine::Action::printText:
        QTextStream(stdout) << commandLine.text;
        return 0;
    case CommandLine::Action::refuse:
        QTextStream(stderr) << commandLine.text;
        return 2;
    case CommandLine::Action::fail:
        QTextStream(stderr) << commandLine.text;
        return 1;
    case CommandLine::Action::openWindow:
        break;
    }
    return 0;
}

} // namespace brimvale

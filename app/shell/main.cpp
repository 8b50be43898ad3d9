// Brimvale: finds what takes space, lets the user review it and removes only what they confirm.
#include "design/look/ApplicationLook.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/system/AppVersion.h"
#include "models/system/Telemetry.h"
#include "screens/settings/AppearanceSetting.h"
#include "shell/AppShell.h"
#include "shell/CommandLine.h"
#include "shell/StartupProbe.h"
#include "shell/instance/SingleInstance.h"
#include "shell/platform/AppIdentity.h"
#include "shell/platform/DesktopAppearance.h"
#include "shell/platform/FontconfigWarmup.h"
#include "shell/window/MainWindow.h"
#include "shell/window/StartupTrace.h"
#include "translations/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The arguments are read under a plain QCoreApplication, so that a run that only prints (or
// refuses its arguments, or finds no display for its window) never reaches for a display.
brimvale::CommandLine readCommandLine(int& argc, char** argv) {
    const QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(brimvale::appIdentity::name));
    QCoreApplication::setApplicationVersion(brimvale::appVersion());
    brimvale::CommandLine read = brimvale::parseCommandLine(QCoreApplication::arguments());
    if (read.action == brimvale::CommandLine::Action::openWindow) {
        QString reason =
            brimvale::missingDisplayReason(read, QProcessEnvironment::systemEnvironment());
        if (!reason.isEmpty()) {
            read.action = brimvale::CommandLine::Action::fail;
            read.text = std::move(reason);
        }
    }
    return read;
}

} // namespace

int main(int argc, char** argv) {
    brimvale::startupTrace::mark("main");
    const brimvale::CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.action != brimvale::CommandLine::Action::openWindow) {
        return brimvale::answerWithoutWindow(commandLine);
    }

    brimvale::startupTrace::mark("command line read");
    brimvale::FontconfigWarmup fontconfig;
    QApplication app(argc, argv);
    brimvale::startupTrace::mark("application");
    // The texts in the user's language where a catalogue has them, in English otherwise.
    brimvale::translations::install();
    // The platform's interface font, before the application sets its own.
    const QString platformFontFamily = QGuiApplication::font().family();
    // A start while the application runs brings the running one forward and ends here. A run
    // that takes a screenshot or measures start-up is its own and stays out of this.
    brimvale::SingleInstance instance(QDBusConnection::sessionBus());
    const bool probing =
        !commandLine.probe.screenshotFile.isEmpty() || commandLine.probe.reportFirstPaint;
    if (!probing && instance.claim() == brimvale::SingleInstance::Role::handedOver) {
        return 0;
    }
    brimvale::startupTrace::mark("single instance");
    brimvale::appIdentity::registerThisProcess();
    brimvale::startupTrace::mark("identity");
    // The desktop's scheme and font, asked of its settings portal before any window shows.
    brimvale::DesktopAppearance desktop(QDBusConnection::sessionBus());
    desktop.waitForAnswers(std::chrono::milliseconds(500));
    brimvale::startupTrace::mark("desktop appearance");
    fontconfig.wait();
    brimvale::applyApplicationLook(desktop.fontFamily().isEmpty() ? platformFontFamily
                                                                  : desktop.fontFamily());
    // The shell decides whether the last window's closing ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    brimvale::startupTrace::mark("application look");

    // The state first, then the defaults, as the settings read while making it need none.
    brimvale::AppModel& model = brimvale::AppModel::shared();
    model.prefs().registerDefaults();
    brimvale::appearancesetting::follow(model.prefs());
    brimvale::startupTrace::mark("state");
    brimvale::AppShell shell(model);
    QObject::connect(&shell, &brimvale::AppShell::terminateRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&instance, &brimvale::SingleInstance::activationRequested, &shell,
                     [&shell] { shell.showMainWindow(std::nullopt); });
    brimvale::startupTrace::mark("shell");
    shell.start();
    brimvale::startupTrace::mark("window shown");
    // Launching has finished: crash reports and analytics follow the sharing setting from here.
    brimvale::telemetry::start(model.prefs());
    brimvale::installStartupProbe(shell.mainWindow(), commandLine.probe);
    brimvale::startupTrace::watchFirstPaint(shell.mainWindow());
    const int code = QApplication::exec();
    // Settings are written as they change; running jobs are abandoned, as quitting says.
    model.prefs().settings().sync();
    std::fflush(nullptr);
    std::_Exit(code);
}

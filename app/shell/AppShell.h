#pragma once

#include "models/Module.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class AppModel;
class MainWindow;
class MenuCommands;
class Prefs;
class QuitGuard;
class TrayHost;

// How the shell meets the desktop.
struct AppShellOptions {
    // Whether the desktop shows tray icons; the system's answer unless replaced (tests).
    std::function<bool()> trayAvailable;
    // Whether to make the tray icon when wanted (tests leave it out off screen).
    bool makeTray = true;
    // How often to ask `trayAvailable` again, for a tray that comes or goes after the start.
    std::chrono::milliseconds trayCheckInterval = std::chrono::seconds(2);
};

// The application shell: opens the main window at launch, keeps the tray icon while it is
// wanted and a tray exists, decides whether closing the window quits, and brings the window
// forward on a module.
class AppShell : public QObject {
    Q_OBJECT
public:
    using Options = AppShellOptions;

    explicit AppShell(AppModel& model, Options options = {}, QObject* parent = nullptr);
    ~AppShell() override;

    // What launching does once the state exists: the main window opens.
    void start();

    // Whether the application lives on in the tray when its window closes: "keepRunning" and
    // "showMenuBar" both on, and a tray to live in. Read afresh at every call.
    static bool runsInMenuBar(const Prefs& prefs, bool trayAvailable);
    bool runsInMenuBar() const;
    bool shouldTerminateAfterLastWindowClosed() const { return !runsInMenuBar(); }

    // Opens the main window (or brings it forward) as a regular application, then selects the
    // module when one is given.
    void showMainWindow(std::optional<Module> module);

    MainWindow* mainWindow() const { return window_; }
    TrayHost* tray() const { return tray_.get(); }
    MenuCommands& commands() const { return *commands_; }
    QuitGuard& quitGuard() const { return *quit_; }

signals:
    // The application should end: its last window closed outside the tray mode, or Quit; sent
    // once no removal runs (see QuitGuard).
    void terminateRequested();

private:
    void openWindow();
    void windowClosed();
    void syncTray();
    bool trayAvailable() const;

    AppModel& model_;
    Options options_;
    MenuCommands* commands_;
    QuitGuard* quit_;
    QPointer<MainWindow> window_;
    std::unique_ptr<TrayHost> tray_;
};

} // namespace brimvale

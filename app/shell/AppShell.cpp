#include "shell/AppShell.h"

#include "common/Confirmation.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "shell/QuitGuard.h"
#include "shell/platform/WindowPresence.h"
#include "shell/tray/TrayHost.h"
#include "shell/tray/TrayWatcher.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MenuCommands.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace brimvale {

AppShell::AppShell(AppModel& model, Options options, QObject* parent)
    : QObject(parent), model_(model), options_(std::move(options)),
      commands_(new MenuCommands(model, this)), quit_(new QuitGuard(model, this)) {
    if (!options_.trayAvailable) {
        options_.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    }
    // A tray that appears after the start gets its icon; one that goes takes the icon along.
    connect(new TrayWatcher(options_.trayAvailable, options_.trayCheckInterval, this),
            &TrayWatcher::availabilityChanged, this, &AppShell::syncTray);
    connect(commands_, &MenuCommands::showMainWindowRequested, this, &AppShell::showMainWindow);
    connect(commands_, &MenuCommands::quitRequested, quit_, &QuitGuard::request);
    connect(quit_, &QuitGuard::quitReady, this, &AppShell::terminateRequested);
    // The session ending and the event loop's end leave no later moment to wait for.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, quit_, &QuitGuard::finishRemovals);
        connect(app, &QCoreApplication::aboutToQuit, quit_, &QuitGuard::finishRemovals);
    }
    connect(&model_.prefs(), &Prefs::changed, this, [this](const QString& key) {
        if (key == setting::showMenuBar.name) {
            syncTray();
        }
    });
    AppModel::Hooks hooks;
    hooks.activate = [this] {
        if (window_ != nullptr) {
            WindowPresence::activate(window_);
        }
    };
    // The model asks and waits for the answer; the question is the one every destructive step
    // asks (Cancel is the default, Return never empties).
    hooks.confirmEmptyTrash = [this](const QString& message, const QString& informative) {
        bool confirmed = false;
        QEventLoop answered;
        QMessageBox* box = openConfirmation(
            window_, Confirmation{message, informative, tr("Empty Trash"), QStringLiteral("trash")},
            [&confirmed] { confirmed = true; });
        connect(box, &QMessageBox::finished, &answered, &QEventLoop::quit);
        answered.exec();
        return confirmed;
    };
    model_.setHooks(std::move(hooks));
}

AppShell::~AppShell() {
    delete window_;
}

void AppShell::start() {
    syncTray();
    openWindow();
}

bool AppShell::runsInMenuBar(const Prefs& prefs, bool trayAvailable) {
    if (!prefs.value(setting::keepRunning)) {
        return false;
    }
    // Without a tray the application could not be reached once its window closed.
    return prefs.value(setting::showMenuBar) && trayAvailable;
}

bool AppShell::runsInMenuBar() const {
    return runsInMenuBar(model_.prefs(), trayAvailable());
}

bool AppShell::trayAvailable() const {
    return options_.trayAvailable();
}

void AppShell::showMainWindow(std::optional<Module> module) {
    auto& presence = WindowPresence::instance();
    if (presence.presence() != WindowPresence::Presence::windowed) {
        presence.setPresence(WindowPresence::Presence::windowed);
    }
    openWindow();
    WindowPresence::activate(window_);
    if (module) {
        model_.setSelection(*module);
    }
}

void AppShell::openWindow() {
    if (window_ == nullptr) {
        window_ = new MainWindow(model_, *commands_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // Closing it would quit while a removal runs: it stays and says so until the quit goes.
        window_->setCloseGuard([this] {
            if (!shouldTerminateAfterLastWindowClosed() || !model_.isRemoving()) {
                return true;
            }
            quit_->request();
            return false;
        });
        connect(window_, &MainWindow::closed, this, &AppShell::windowClosed);
    }
    window_->show();
}

void AppShell::windowClosed() {
    if (shouldTerminateAfterLastWindowClosed()) {
        quit_->request();
        return;
    }
    WindowPresence::instance().setPresence(WindowPresence::Presence::trayOnly);
}

void AppShell::syncTray() {
    const bool wanted =
        options_.makeTray && model_.prefs().value(setting::showMenuBar) && trayAvailable();
    if (wanted && !tray_) {
        tray_ = std::make_unique<TrayHost>(model_);
        connect(tray_.get(), &TrayHost::openRequested, this,
                [this] { showMainWindow(std::nullopt); });
        connect(tray_.get(), &TrayHost::smartScanRequested, this, [this] {
            showMainWindow(Module::smartScan);
            model_.startSmartScan();
        });
        connect(tray_.get(), &TrayHost::settingsRequested, this,
                [this] { showMainWindow(Module::settings); });
        connect(tray_.get(), &TrayHost::quitRequested, quit_, &QuitGuard::request);
    } else if (!wanted && tray_) {
        tray_.reset();
        // Without the tray, a closed window would leave nothing to reach the application by.
        if (window_ == nullptr) {
            showMainWindow(std::nullopt);
        }
    }
}

} // namespace brimvale

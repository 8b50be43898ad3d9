#pragma once

#include "models/Module.h"

#include <QObject>
#include <QUrl>

#include <map>
#include <optional>

class QAction;
class QMenuBar;

namespace brimvale {

class AppModel;

// The menu commands with their shortcuts. The actions live as long as the application, so the
// commands keep acting on the application state while no window is open; each main window puts
// them into its menu bar.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(AppModel& model, QObject* parent = nullptr);

    // Fills a window's menu bar: the application menu, File, Modules and Help.
    void install(QMenuBar* bar) const;
    // Shows the Help links unavailable, with the reason as their tool tip, while nothing on this
    // computer opens links (as the desktop's services tell); done each time the Help menu opens.
    void showLinksAvailability() const;

    QAction* smartScan() const { return smartScan_; }
    QAction* history() const { return history_; }
    QAction* emptyTrash() const { return emptyTrash_; }
    QAction* settings() const { return settings_; }
    QAction* quit() const { return quit_; }
    QAction* module(Module module) const { return modules_.at(module); }
    QAction* support() const { return support_; }
    QAction* contact() const { return contact_; }
    QAction* privacy() const { return privacy_; }
    QAction* site() const { return site_; }

signals:
    // "Settings…": the main window on the Settings module, brought forward.
    void showMainWindowRequested(std::optional<Module> module);
    void quitRequested();

private:
    QAction* add(const QString& text, const QKeySequence& shortcut);
    // Opens a Help link; when nothing takes it, an error toast says so and gives the address.
    void openLink(const QUrl& address);

    AppModel& model_;
    QAction* smartScan_;
    QAction* history_;
    QAction* emptyTrash_;
    QAction* settings_;
    QAction* quit_;
    std::map<Module, QAction*> modules_;
    QAction* support_;
    QAction* contact_;
    QAction* privacy_;
    QAction* site_;
};

} // namespace brimvale

/*
 * Creates every action once as a child of this object and wires each one either to the model or to
 * a signal. install only arranges those same action objects into a bar's menus, so several bars
 * share them and their enabled states. Help links go through openLink, which turns a failed open
 * into a toast. Their availability is read again each time a Help menu opens.
 */
#include "shell/window/MenuCommands.h"

#include "models/AppModel.h"
#include "platform/desktop/DesktopServices.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/SiteLink.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace brimvale {

MenuCommands::MenuCommands(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    smartScan_ = add(tr("Smart Scan"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    history_ = add(tr("Cleanup History…"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    emptyTrash_ = add(tr("Empty Trash…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace));
    settings_ = add(tr("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    quit_ = add(tr("Quit Brimvale"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The count starts at 1, so Key_0 + 1 gives Ctrl+1 for the first tool and Ctrl+2 for the
    // second; this relies on the digit key codes being consecutive.
    int position = 1;
    for (const Module module : modules::tools) {
        modules_[module] = add(title(module), QKeySequence(Qt::CTRL | (Qt::Key_0 + position)));
        ++position;
        // Changes the state only; the window shows the module whenever it is open.
        connect(modules_[module], &QAction::triggered, this,
                [this, module] { model_.setSelection(module); });
    }
    // These links have empty key sequences, so they have no shortcut.
    support_ = add(tr("Brimvale Support"), {});
    contact_ = add(tr("Contact Us"), {});
    privacy_ = add(tr("Privacy Policy"), {});
    // The label is the bare domain, but the action opens the home page.
    site_ = add(siteLink::domain(), {});

    connect(smartScan_, &QAction::triggered, this, [this] {
        // The selection is set before the scan starts.
        model_.setSelection(Module::smartScan);
        model_.startSmartScan();
    });
    connect(history_, &QAction::triggered, this, [this] { model_.setShowHistory(true); });
    connect(emptyTrash_, &QAction::triggered, this, [this] { model_.confirmEmptyTrash(); });
    connect(&model_, &AppModel::isEmptyingTrashChanged, this,
            [this] { emptyTrash_->setEnabled(!model_.isEmptyingTrash()); });
    // The signal reports only later changes, so the starting state is set here. The action stays
    // disabled while the trash is being emptied.
    emptyTrash_->setEnabled(!model_.isEmptyingTrash());
    connect(settings_, &QAction::triggered, this,
            [this] { emit showMainWindowRequested(Module::settings); });
    connect(quit_, &QAction::triggered, this, &MenuCommands::quitRequested);
    connect(support_, &QAction::triggered, this, [this] { openLink(siteLink::support()); });
    connect(contact_, &QAction::triggered, this, [this] { openLink(siteLink::contact()); });
    connect(privacy_, &QAction::triggered, this, [this] { openLink(siteLink::privacy()); });
    connect(site_, &QAction::triggered, this, [this] { openLink(siteLink::home()); });
}

void MenuCommands::openLink(const QUrl& address) {
    // A true answer means the link was handed off, and nothing more happens. Otherwise the toast's
    // message includes the address so the user can open it by hand.
    if (desktop::open(address)) {
        return;
    }
    model_.setToast(Toast::make(tr("The page did not open: no web browser took the link. You "
                                   "can open %1 in a browser yourself.")
                                    .arg(address.toString()),
                                std::nullopt, true));
}

void MenuCommands::showLinksAvailability() const {
    // Asked off the GUI thread when the application state was made.
    const auto reason = ferrow::platform::desktopServices().opener;
    for (QAction* link : {support_, contact_, privacy_, site_}) {
        link->setEnabled(!reason);
        link->setToolTip(reason ? QString::fromStdString(*reason) : QString());
    }
}

QAction* MenuCommands::add(const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // NoRole stops Qt from moving actions such as Settings or Quit into a platform's application
    // menu by matching their text.
    action->setMenuRole(QAction::NoRole);
    return action;
}

void MenuCommands::install(QMenuBar* bar) const {
    QMenu* app = bar->addMenu(tr("&Brimvale"));
    app->addAction(settings_);
    app->addSeparator();
    app->addAction(quit_);
    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(smartScan_);
    file->addAction(history_);
    file->addSeparator();
    file->addAction(emptyTrash_);
    QMenu* modules = bar->addMenu(tr("&Modules"));
    for (const Module module : modules::tools) {
        // at() cannot miss here, because the constructor added an action for every tool.
        modules->addAction(modules_.at(module));
    }
    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(support_);
    help->addAction(contact_);
    help->addAction(privacy_);
    help->addSeparator();
    help->addAction(site_);
    // Without a program that opens links they show as unavailable, saying why.
    help->setToolTipsVisible(true);
    // The connection is made once per installed Help menu, so each bar refreshes its own links
    // when opened.
    connect(help, &QMenu::aboutToShow, this, &MenuCommands::showLinksAvailability);
}

} // namespace brimvale

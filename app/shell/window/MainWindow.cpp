#include "shell/window/MainWindow.h"

#include "design/style/Appearance.h"
#include "shell/platform/AppIdentity.h"
#include "shell/window/FirstFrame.h"
#include "shell/window/MenuCommands.h"
#include "shell/window/RootView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

namespace brimvale {

MainWindow::MainWindow(AppModel& model, const MenuCommands& commands, QWidget* parent)
    : QMainWindow(parent), root_(new RootView(model)) {
    setWindowTitle(tr("Brimvale"));
    setObjectName(QStringLiteral("main"));
    // The application's icon is every window's. It is made once the first frame is out: the
    // window system reads all its sizes when the window maps, and painting them would hold that
    // frame back.
    afterFirstFrame(this, [] {
        if (QApplication::windowIcon().isNull()) {
            QApplication::setWindowIcon(appIdentity::icon());
        }
    });
    setMinimumSize(980, 640);
    resize(1180, 760);
    Appearance::adopt(this);
    commands.install(menuBar());
    setCentralWidget(root_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

} // namespace brimvale

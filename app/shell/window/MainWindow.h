#pragma once

#include <QMainWindow>

namespace brimvale {

class AppModel;
class MenuCommands;
class RootView;

// The one main window, titled "Brimvale": the menu bar and the root view. Closing it ends its
// content; the application then quits or lives on in the tray, as the delegate decides.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppModel& model, const MenuCommands& commands, QWidget* parent = nullptr);

    RootView* root() const { return root_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RootView* root_;
};

} // namespace brimvale

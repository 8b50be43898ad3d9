#pragma once

#include <QMainWindow>

#include <functional>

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
    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RootView* root_;
    std::function<bool()> mayClose_;
};

} // namespace brimvale

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace brimvale {

class AppModel;

// The panel that opens under the tray icon: a frameless popup 320 wide. Its contents come from
// the panel's own screen; this is the frame it is shown in.
class MenuBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarPanel(AppModel& model, QWidget* parent = nullptr);
    static constexpr int panelWidth = 320;

    // Shows the panel below (or above) the tray icon's area, else at the pointer.
    void popUpAt(const QRect& iconArea);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& model_;
};

// The tray icon, present while the tray is wanted: the application's icon with the startup disk's
// free space as its tooltip (the tray has no room for text), the panel on a click, and a menu
// to open the window or quit.
class TrayHost : public QObject {
    Q_OBJECT
public:
    explicit TrayHost(AppModel& model, QObject* parent = nullptr);
    ~TrayHost() override;

    QSystemTrayIcon* icon() const { return icon_; }
    MenuBarPanel* panel() const { return panel_; }
    // The label: the free space of the startup disk.
    QString label() const;

signals:
    void openRequested();
    void quitRequested();

private:
    void syncLabel();
    void togglePanel();

    AppModel& model_;
    QSystemTrayIcon* icon_;
    std::unique_ptr<QMenu> menu_;
    QPointer<MenuBarPanel> panel_;
};

} // namespace brimvale

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace brimvale {

class AppModel;
class MenuBarView;

// The panel that opens under the tray icon: a frameless popup 320 wide around the panel's
// contents, kept between openings so its figures and history stay. Its corners are round where
// the desktop blends translucent windows (a compositor runs) and filled with the panel's colour
// where it does not.
class MenuBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarPanel(AppModel& model, QWidget* parent = nullptr);

    MenuBarView* view() const { return view_; }

    // Shows the panel below (or above) the tray icon's area, else at the pointer; it stays
    // there as its contents grow.
    void popUpAt(const QRect& iconArea);
    // Whether the panel's window is translucent, its round corners showing what lies beneath.
    bool isTranslucent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    MenuBarView* view_;
    QRect iconArea_;
    QPoint pointer_;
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

    // Opens the panel, or closes it when open (a click on the icon).
    void togglePanel();

signals:
    void openRequested();
    void smartScanRequested();
    void settingsRequested();
    void quitRequested();

private:
    void syncLabel();

    AppModel& model_;
    QSystemTrayIcon* icon_;
    std::unique_ptr<QMenu> menu_;
    QPointer<MenuBarPanel> panel_;
};

} // namespace brimvale

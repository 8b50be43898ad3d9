#pragma once

#include <QWidget>

class QAbstractButton;

namespace brimvale {

class AppModel;
class MenuBarRunningApps;
class PanelDiskRow;
class PanelGauges;
class PanelTrashRow;
class StatsMonitor;
class TextView;

// The contents of the tray panel: the machine's name and uptime, the live gauges and the startup
// disk (once a sample exists), the running applications, the Trash, and the buttons that open
// the main window, start a Smart Scan, open Settings and quit. It samples the system only while
// shown: showing starts its own monitor (a sample at once, then every 2 seconds) and measures
// the Trash again; hiding stops the monitor, keeping its last sample and history.
class MenuBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 320;

    explicit MenuBarView(AppModel& app, QWidget* parent = nullptr);
    ~MenuBarView() override;

    StatsMonitor& stats() const { return *stats_; }

    TextView* nameText() const { return name_; }
    // Hidden until a sample exists.
    TextView* uptimeText() const { return uptime_; }
    PanelGauges* gauges() const { return gauges_; }
    PanelDiskRow* diskRow() const { return disk_; }
    MenuBarRunningApps* runningApps() const { return runningApps_; }
    PanelTrashRow* trashRow() const { return trash_; }
    QAbstractButton* openButton() const { return open_; }
    QAbstractButton* smartScanButton() const { return smartScan_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QAbstractButton* quitButton() const { return quit_; }

signals:
    // "Open Brimvale": the main window forward, the selection as it is.
    void openRequested();
    // "Smart Scan": the main window forward on Smart Scan, a new scan started.
    void smartScanRequested();
    // "Settings…": the main window forward on Settings.
    void settingsRequested();
    // "Quit": the application ends at once.
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showStats();

    AppModel& app_;
    StatsMonitor* stats_;
    bool sampling_ = false;
    TextView* name_;
    TextView* uptime_;
    PanelGauges* gauges_;
    PanelDiskRow* disk_;
    MenuBarRunningApps* runningApps_;
    PanelTrashRow* trash_;
    QAbstractButton* open_;
    QAbstractButton* smartScan_;
    QAbstractButton* settings_;
    QAbstractButton* quit_;
};

} // namespace brimvale

#pragma once

#include "host/running/RunningAppStat.h"

#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QMessageBox;
class QTableView;

namespace brimvale {

class BusySpinner;
class PrimaryButton;
class RunningAppsMonitor;
class RunningAppsTable;
class SystemLoadSummary;
class TextView;

// The running applications with the memory and CPU of each under the system load meters: quit,
// force quit after a confirmation, and "Free Up RAM". Samples through the shared monitor while
// shown.
class RunningAppsPane : public QWidget {
    Q_OBJECT
public:
    explicit RunningAppsPane(RunningAppsMonitor& monitor, QWidget* parent = nullptr);
    ~RunningAppsPane() override;

    QTableView* table() const { return view_; }
    RunningAppsTable* rows() const { return table_; }
    SystemLoadSummary* summary() const { return summary_; }
    TextView* footerText() const { return footer_; }
    PrimaryButton* freeButton() const { return free_; }
    BusySpinner* spinner() const { return spinner_; }
    // The menu of a secondary click at a point of the table's viewport; none for no row, a row
    // whose application is gone from the last sample, or a protected one.
    std::unique_ptr<QMenu> contextMenu(QPoint viewportPoint);
    // The same menu for a row of the table, as the Menu key asks for it.
    std::unique_ptr<QMenu> contextMenuOfRow(int row);
    // The Force Quit confirmation while it is shown.
    QMessageBox* confirmation() const { return confirmation_; }
    const std::optional<ferrow::RunningAppStat>& forceQuitTarget() const { return target_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showApps();
    void showFreeing();
    // Takes "Free Up RAM" away, with the reason, while the administrator prompt is missing.
    void showPurgeReach();
    void confirmForceQuit(const ferrow::RunningAppStat& app);

    RunningAppsMonitor& monitor_;
    bool started_ = false;
    SystemLoadSummary* summary_;
    RunningAppsTable* table_;
    QTableView* view_;
    TextView* footer_;
    BusySpinner* spinner_;
    PrimaryButton* free_;
    std::optional<ferrow::RunningAppStat> target_;
    QMessageBox* confirmation_ = nullptr;
};

} // namespace brimvale

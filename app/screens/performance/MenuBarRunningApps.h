#pragma once

#include <QWidget>

#include <sys/types.h>

class QAbstractButton;
class QVBoxLayout;

namespace brimvale {

class BusySpinner;
class RunningAppsMonitor;
class SystemLoadSummary;
class TextView;

// The menu-bar panel's running-applications block: the compact load meters, the five
// applications using the most memory with a quit button each, and a small "Free Up RAM" with
// the last purge's result. Samples through the shared monitor while shown; each sample is shown
// in the rows already made.
class MenuBarRunningApps : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownApps = 5;

    explicit MenuBarRunningApps(RunningAppsMonitor& monitor, QWidget* parent = nullptr);
    ~MenuBarRunningApps() override;

    SystemLoadSummary* summary() const { return summary_; }
    QAbstractButton* freeButton() const { return free_; }
    BusySpinner* spinner() const { return spinner_; }
    // The result line; hidden while there is none.
    TextView* lastFreedText() const { return lastFreed_; }
    // The application rows, in order.
    QList<QWidget*> appRows() const;
    // A row's quit button; null for a protected application or an unknown pid.
    QAbstractButton* quitButton(pid_t pid) const;

    // "%.0f%%" of the share of one core: 0.254 is "25%", 1.5 is "150%".
    static QString cpuText(double cpu);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showApps();
    void showFreeing();

    RunningAppsMonitor& monitor_;
    bool started_ = false;
    SystemLoadSummary* summary_;
    BusySpinner* spinner_;
    QAbstractButton* free_;
    QVBoxLayout* rows_;
    TextView* lastFreed_;
};

} // namespace brimvale

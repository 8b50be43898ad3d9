#pragma once

#include <QStackedWidget>

namespace brimvale {

class AppModel;
class ModuleIntro;
class ScanningView;
class SecondaryButton;
class SmartScanResults;
class SmartScanSteps;

// The Smart Scan: its introduction while idle, the run's progress with its steps and Stop while
// scanning, and the summed findings once done. Owns no data: the run lives in the application
// state, whoever started it.
class SmartScanScreen : public QStackedWidget {
    Q_OBJECT
public:
    SmartScanScreen(AppModel& app, QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    QWidget* scanningPage() const { return scanningPage_; }
    ScanningView* scanningView() const { return scanning_; }
    SmartScanSteps* steps() const { return steps_; }
    SecondaryButton* stopButton() const { return stop_; }
    // The results page; null until the first finished run is shown.
    SmartScanResults* results() const { return results_; }

private:
    void showPhase();
    // Removes the safe Cleanup selection taken now, unless a cleanup is pending; the application
    // state reports it.
    void clean();

    AppModel& app_;
    ModuleIntro* intro_;
    QWidget* scanningPage_;
    ScanningView* scanning_;
    SmartScanSteps* steps_;
    SecondaryButton* stop_;
    SmartScanResults* results_ = nullptr;
};

} // namespace brimvale

#pragma once

#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace brimvale {

class AppModel;
class ModuleHeader;
class ResultsHeader;
class ModuleIntro;
class ScanningView;
class SecondaryButton;
class SegmentedControl;

// The Applications module's screen: the start page before the first scan, the scan's progress,
// then the header with the number and size of the applications, the tabs, and the pane of the
// chosen tab, made anew whenever the tab changes or a scan ends.
class ApplicationsScreen : public QWidget {
    Q_OBJECT
public:
    ApplicationsScreen(AppModel& state, QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    ScanningView* scanning() const { return scanning_; }
    QWidget* results() const { return results_; }
    ModuleHeader* header() const;
    SegmentedControl* tabs() const { return tabs_; }
    SecondaryButton* scanAgainButton() const { return scanAgain_; }
    // The pane of the chosen tab (an UninstallerPane, OrphansPane or UpdatesPane).
    QWidget* pane() const { return pane_; }
    QWidget* currentPage() const;

private:
    void follow();
    void makePane();
    void updateTexts();

    AppModel& state_;
    QStackedLayout* pages_;
    ModuleIntro* intro_;
    ScanningView* scanning_;
    QWidget* results_;
    ResultsHeader* header_;
    SecondaryButton* scanAgain_;
    SegmentedControl* tabs_;
    QVBoxLayout* paneHolder_;
    QWidget* pane_ = nullptr;
};

} // namespace brimvale

#pragma once

#include <QWidget>

class QVBoxLayout;

namespace brimvale {

class AppModel;
class ModuleHeader;
class SegmentedControl;

// The Performance module: the header, the tab picker and the pane of the chosen tab (maintenance
// tasks, running applications, login and background items). A pane is made afresh each time its
// tab is chosen. Loads the launch items the first time it is shown in the process.
class PerformanceScreen : public QWidget {
    Q_OBJECT
public:
    PerformanceScreen(AppModel& app, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    SegmentedControl* picker() const { return picker_; }
    // The pane of the current tab.
    QWidget* pane() const { return pane_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showTab();

    AppModel& app_;
    ModuleHeader* header_;
    SegmentedControl* picker_;
    QVBoxLayout* column_;
    QWidget* pane_ = nullptr;
};

} // namespace brimvale

#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

class BusySpinner;
class CheckAllButtons;
class MaintenanceTaskRow;
class PerformanceModel;
class PrimaryButton;
class SymbolView;
class TextView;

// The maintenance tasks: one checkable row per task with the result of the last run under it,
// and a bar with Check All, Uncheck All and the button that runs the checked tasks.
class MaintenancePane : public QWidget {
    Q_OBJECT
public:
    explicit MaintenancePane(PerformanceModel& model, QWidget* parent = nullptr);

    PrimaryButton* runButton() const { return run_; }
    BusySpinner* spinner() const { return spinner_; }
    CheckAllButtons* checkAll() const { return checkAll_; }
    // The check box and result line of a task's row; null for an unknown id.
    QCheckBox* checkBox(const std::string& id) const;
    TextView* resultText(const std::string& id) const;
    SymbolView* resultSymbol(const std::string& id) const;

private:
    // Lays the rows out again from the task table, keeping the row of each task that was there.
    void showTasks();
    MaintenanceTaskRow* rowOf(const std::string& id) const;
    void showSelection();
    void showResults();
    void showRunning();

    PerformanceModel& model_;
    QVBoxLayout* rows_;
    std::vector<MaintenanceTaskRow*> taskRows_; // in the table's order
    CheckAllButtons* checkAll_;
    BusySpinner* spinner_;
    PrimaryButton* run_;
};

} // namespace brimvale

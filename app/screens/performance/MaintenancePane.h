#pragma once

#include <QWidget>

#include <map>
#include <string>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

class BusySpinner;
class CheckAllButtons;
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
    struct Row {
        QCheckBox* check = nullptr;
        QWidget* result = nullptr;
        SymbolView* resultSymbol = nullptr;
        TextView* resultText = nullptr;
    };
    void rebuildRows();
    void showSelection();
    void showResults();
    void showRunning();

    PerformanceModel& model_;
    QVBoxLayout* rows_;
    std::map<std::string, Row> rowsByID_;
    CheckAllButtons* checkAll_ = nullptr;
    QWidget* bar_ = nullptr;
    BusySpinner* spinner_;
    PrimaryButton* run_;
};

} // namespace brimvale

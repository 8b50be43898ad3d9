#pragma once

#include "host/maintenance/Maintenance.h"

#include <QWidget>

class QCheckBox;

namespace brimvale {

class SymbolView;
class TextView;

// One maintenance task's row: its check box, symbol, title with the key (asks for the password)
// and Recommended marks, the explanation, why it cannot run here when it cannot, and the result
// of its last run. Made once per task and shown again when the task table changes, so the box
// the keyboard is on keeps it.
class MaintenanceTaskRow : public QWidget {
    Q_OBJECT
public:
    explicit MaintenanceTaskRow(QWidget* parent = nullptr);

    const std::string& id() const { return id_; }
    QCheckBox* checkBox() const { return check_; }
    // The result line; null while there is none.
    TextView* resultText() const;
    SymbolView* resultSymbol() const { return resultSymbol_; }

    void showTask(const ferrow::MaintenanceTask& task);
    // The result of the task's last run; none hides the line.
    void showResult(const ferrow::MaintenanceResult* result);

signals:
    // The user checked or unchecked the task.
    void checkClicked(const std::string& id, bool on);

private:
    std::string id_;
    QCheckBox* check_;
    SymbolView* symbol_;
    TextView* title_;
    SymbolView* key_;
    TextView* recommended_;
    TextView* explanation_;
    TextView* unavailable_;
    QWidget* result_;
    SymbolView* resultSymbol_;
    TextView* resultText_;
};

} // namespace brimvale

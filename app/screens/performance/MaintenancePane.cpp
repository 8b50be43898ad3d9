/*
 * Shows the maintenance tasks, one reused MaintenanceTaskRow per task, over a bar with Check All,
 * Uncheck All, a note, a spinner and Run. The model holds all state. Checking a row or using Check
 * All edits the model's selection, and the model's tasksChanged, selectedTasksChanged,
 * resultsChanged and runningChanged signals drive showTasks, showSelection, showResults and
 * showRunning, which redraw from the model. showTasks ends by calling showSelection and
 * showResults, so new and reused rows get current checks and results.
 */
#include "screens/performance/MaintenancePane.h"

#include "design/progress/BusySpinner.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllButtons.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "models/modules/PerformanceModel.h"
#include "screens/common/IdSets.h"
#include "screens/performance/MaintenanceTaskRow.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;

MaintenancePane::MaintenancePane(PerformanceModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* list = new QWidget;
    rows_ = new QVBoxLayout(list);
    // The list is parentless here and handed to clearScroll.
    rows_->setContentsMargins(space::listInset, space::itemGap, space::listInset, space::itemGap);
    rows_->setSpacing(space::labelGap);
    column->addWidget(clearScroll(list), 1); // the tasks' boxes take the keyboard

    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    spinner_ = new BusySpinner(16, actions);
    // Run's text starts empty; showSelection gives it the count.
    run_ = new PrimaryButton(QString(), false, actions);
    actionRow->addWidget(spinner_);
    actionRow->addWidget(run_);
    // Run only calls the model; the spinner and the button's enabled state follow from
    // runningChanged.
    connect(run_, &QAbstractButton::clicked, this, [this] { model_.runSelected(); });

    // The bar's leading side: Check All and Uncheck All over the rows, then the note.
    auto* bar = new QWidget(this);
    auto* leading = new QHBoxLayout(bar);
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(space::groupGap);
    // Starts with no checkable ids; showTasks supplies those of the tasks that can run here.
    checkAll_ = new CheckAllButtons({}, std::nullopt, bar);
    leading->addWidget(checkAll_);
    leading->addStretch(0);
    leading->addWidget(new TextView(tr("Tasks marked with a key share one password prompt."), bar));
    connect(checkAll_, &CheckAllButtons::selectionEdited, this,
            [this](const QSet<QString>& edited) { model_.setSelectedTasks(toStdSet(edited)); });
    column->addWidget(new ActionBar(bar, actions, this));

    // Drawn from the model's current state before subscribing to changes.
    showTasks();
    showRunning();
    connect(&model_, &PerformanceModel::tasksChanged, this, &MaintenancePane::showTasks);
    connect(&model_, &PerformanceModel::selectedTasksChanged, this,
            &MaintenancePane::showSelection);
    connect(&model_, &PerformanceModel::resultsChanged, this, &MaintenancePane::showResults);
    connect(&model_, &PerformanceModel::runningChanged, this, &MaintenancePane::showRunning);
}

void MaintenancePane::showTasks() {
    // The layout is made again; the rows of the tasks still there stay.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deleting layout items frees the stretch but leaves the row widgets for reuse.
        delete item;
    }
    std::vector<MaintenanceTaskRow*> unused = std::move(taskRows_);
    taskRows_.clear();
    QStringList ids;
    for (const auto& task : model_.tasks()) {
        // Only tasks with no unavailable reason become checkable, so Check All never selects a
        // task that cannot run.
        if (task.unavailable.empty()) {
            ids << QString::fromStdString(task.id);
        }
        const auto kept = std::ranges::find_if(
            unused, [&task](const MaintenanceTaskRow* row) { return row->id() == task.id; });
        MaintenanceTaskRow* row = nullptr;
        if (kept == unused.end()) {
            row = new MaintenanceTaskRow(rows_->parentWidget());
            // Connected once at creation; a reused row keeps this connection.
            connect(row, &MaintenanceTaskRow::checkClicked, this,
                    [this](const std::string& id, bool on) { model_.setTaskSelected(id, on); });
        } else {
            row = *kept;
            unused.erase(kept);
        }
        // Reused rows are refilled too, since a task's text or availability may have changed.
        row->showTask(task);
        rows_->addWidget(row);
        taskRows_.push_back(row);
    }
    rows_->addStretch(1);
    for (MaintenanceTaskRow* gone : unused) {
        // Rows of tasks no longer in the table are deleted.
        delete gone;
    }
    // Tab goes from Run through the tasks to Check All and Uncheck All.
    QWidget* before = run_;
    // For example, with tasks A and B, the order is Run, A's box, B's box, Check All, Uncheck All;
    // with no tasks, Run goes straight to Check All.
    for (MaintenanceTaskRow* row : taskRows_) {
        QWidget::setTabOrder(before, row->checkBox());
        before = row->checkBox();
    }
    QWidget::setTabOrder(before, checkAll_->checkAllButton());
    QWidget::setTabOrder(checkAll_->checkAllButton(), checkAll_->uncheckAllButton());
    // Set after the rows exist; the selection and results are then applied to every row, new ones
    // included.
    checkAll_->setCheckable(ids);
    showSelection();
    showResults();
}

void MaintenancePane::showSelection() {
    QSet<QString> selection;
    for (const auto& id : model_.selectedTasks()) {
        selection.insert(QString::fromStdString(id));
    }
    checkAll_->setSelection(selection);
    for (MaintenanceTaskRow* row : taskRows_) {
        // Each box mirrors the model's selection, which also undoes a click the model did not
        // keep.
        row->checkBox()->setChecked(model_.selectedTasks().contains(row->id()));
    }
    // For example, three selected tasks read "Run 3 Tasks".
    run_->setText(tr("Run %1 Tasks").arg(model_.selectedTasks().size()));
    // Disabled while nothing is selected or while a run is in progress.
    run_->setEnabled(!model_.selectedTasks().empty() && !model_.running());
    // The text width changes with the count, so the layout is asked to recompute its size.
    run_->updateGeometry();
}

void MaintenancePane::showResults() {
    for (MaintenanceTaskRow* row : taskRows_) {
        const auto found = model_.results().find(row->id());
        // A task with no result gets null, which hides its result line.
        row->showResult(found == model_.results().end() ? nullptr : &found->second);
    }
}

void MaintenancePane::showRunning() {
    spinner_->setVisible(model_.running());
    // Run's enabled state depends on running, so the selection view is refreshed too.
    showSelection();
}

MaintenanceTaskRow* MaintenancePane::rowOf(const std::string& id) const {
    // Linear search by id through the rows in table order.
    const auto found = std::ranges::find_if(
        taskRows_, [&id](const MaintenanceTaskRow* row) { return row->id() == id; });
    return found == taskRows_.end() ? nullptr : *found;
}

QCheckBox* MaintenancePane::checkBox(const std::string& id) const {
    const MaintenanceTaskRow* row = rowOf(id);
    return row == nullptr ? nullptr : row->checkBox();
}

TextView* MaintenancePane::resultText(const std::string& id) const {
    const MaintenanceTaskRow* row = rowOf(id);
    return row == nullptr ? nullptr : row->resultText();
}

SymbolView* MaintenancePane::resultSymbol(const std::string& id) const {
    const MaintenanceTaskRow* row = rowOf(id);
    return row == nullptr ? nullptr : row->resultSymbol();
}

} // namespace brimvale

#include "screens/performance/MaintenancePane.h"

#include "design/results/ActionBar.h"
#include "design/results/CheckAllButtons.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/PerformanceModel.h"
#include "screens/common/BusySpinner.h"
#include "screens/common/IdSets.h"
#include "screens/performance/SymbolView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QScrollArea>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

QLinearGradient taskGradient(const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor(0xE5, 0x33, 0x3F));
    gradient.setColorAt(1, QColor(0xFB, 0x7A, 0x5C));
    return gradient;
}

TextView* text(const QString& value, qreal size, QFont::Weight weight, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(Fonts::system(size, weight));
    return view;
}

} // namespace

MaintenancePane::MaintenancePane(PerformanceModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the tasks' boxes take the keyboard
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(space::listInset, space::itemGap, space::listInset, space::itemGap);
    rows_->setSpacing(space::labelGap);
    scroll->setWidget(list);
    // The screen's backdrop shows through the list (setWidget turns filling on).
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    spinner_ = new BusySpinner(16, actions);
    run_ = new PrimaryButton(QString(), false, actions);
    actionRow->addWidget(spinner_);
    actionRow->addWidget(run_);
    connect(run_, &QAbstractButton::clicked, this, [this] { model_.runSelected(); });

    bar_ = new QWidget(this);
    column->addWidget(new ActionBar(bar_, actions, this));

    rebuildRows();
    showRunning();
    connect(&model_, &PerformanceModel::tasksChanged, this, &MaintenancePane::rebuildRows);
    connect(&model_, &PerformanceModel::selectedTasksChanged, this,
            &MaintenancePane::showSelection);
    connect(&model_, &PerformanceModel::resultsChanged, this, &MaintenancePane::showResults);
    connect(&model_, &PerformanceModel::runningChanged, this, &MaintenancePane::showRunning);
}

void MaintenancePane::rebuildRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rowsByID_.clear();
    QWidget* list = rows_->parentWidget();
    QStringList ids;
    for (const auto& task : model_.tasks()) {
        // A task that cannot run here is shown with the reason and can never be checked.
        const bool runsHere = task.unavailable.empty();
        if (runsHere) {
            ids << QString::fromStdString(task.id);
        }
        auto* row = new QWidget(list);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, space::smallGap, 0, space::smallGap);
        line->setSpacing(space::groupGap);

        Row parts;
        parts.check = new QCheckBox(row);
        parts.check->setAccessibleName(QString::fromStdString(task.title));
        parts.check->setEnabled(runsHere);
        const std::string id = task.id;
        connect(parts.check, &QCheckBox::clicked, this,
                [this, id](bool on) { model_.setTaskSelected(id, on); });
        line->addWidget(parts.check, 0, Qt::AlignTop);

        auto* symbol = new SymbolView(QString::fromStdString(task.symbol), 18, row);
        symbol->setBoxWidth(26);
        symbol->setBrushMaker([](const QRectF& box) { return QBrush(taskGradient(box)); });
        line->addWidget(symbol, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout();
        texts->setSpacing(space::lineGap);
        auto* titleLine = new QHBoxLayout();
        titleLine->setSpacing(space::smallGap);
        titleLine->addWidget(
            text(QString::fromStdString(task.title), type::body, QFont::DemiBold, row));
        if (task.needsAdmin) {
            auto* key = new SymbolView(QStringLiteral("key.fill"), 10, row);
            key->setOpacity(0.5);
            key->setToolTip(tr("Asks for your password"));
            titleLine->addWidget(key);
        }
        if (task.recommended) {
            auto* recommended = text(tr("Recommended"), type::badge, QFont::Medium, row);
            recommended->setColor(palette::keep);
            titleLine->addWidget(recommended);
        }
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        auto* explanation =
            text(QString::fromStdString(task.explanation), type::callout, QFont::Normal, row);
        explanation->setColor(palette::ink2);
        explanation->setWordWrap(true);
        texts->addWidget(explanation);
        if (!runsHere) {
            auto* reason =
                text(QString::fromStdString(task.unavailable), type::callout, QFont::Normal, row);
            reason->setColor(palette::discard);
            reason->setWordWrap(true);
            texts->addWidget(reason);
        }

        parts.result = new QWidget(row);
        auto* resultLine = new QHBoxLayout(parts.result);
        resultLine->setContentsMargins(0, 0, 0, 0);
        resultLine->setSpacing(space::labelGap);
        parts.resultSymbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 11.5, row);
        parts.resultText = text(QString(), type::detail, QFont::Normal, row);
        parts.resultText->setWordWrap(true);
        resultLine->addWidget(parts.resultSymbol, 0, Qt::AlignTop);
        resultLine->addWidget(parts.resultText, 1);
        texts->addWidget(parts.result);
        line->addLayout(texts, 1);

        rows_->addWidget(row);
        rowsByID_[task.id] = parts;
    }
    rows_->addStretch(1);

    // The bar's leading side: Check All and Uncheck All over the rows, then the note.
    delete checkAll_;
    if (bar_->layout() == nullptr) {
        auto* leading = new QHBoxLayout(bar_);
        leading->setContentsMargins(0, 0, 0, 0);
        leading->setSpacing(space::groupGap);
        leading->addStretch(0);
        auto* note = new TextView(tr("Tasks marked with a key share one password prompt."), bar_);
        leading->addWidget(note);
    }
    checkAll_ = new CheckAllButtons(ids, std::nullopt, bar_);
    static_cast<QHBoxLayout*>(bar_->layout())->insertWidget(0, checkAll_);
    connect(checkAll_, &CheckAllButtons::selectionEdited, this,
            [this](const QSet<QString>& edited) { model_.setSelectedTasks(toStdSet(edited)); });
    showSelection();
    showResults();
}

void MaintenancePane::showSelection() {
    QSet<QString> selection;
    for (const auto& id : model_.selectedTasks()) {
        selection.insert(QString::fromStdString(id));
    }
    if (checkAll_ != nullptr) {
        checkAll_->setSelection(selection);
    }
    for (const auto& [id, row] : rowsByID_) {
        row.check->setChecked(model_.selectedTasks().contains(id));
    }
    run_->setText(tr("Run %1 Tasks").arg(model_.selectedTasks().size()));
    run_->setEnabled(!model_.selectedTasks().empty() && !model_.running());
    run_->updateGeometry();
}

void MaintenancePane::showResults() {
    for (const auto& [id, row] : rowsByID_) {
        const auto found = model_.results().find(id);
        row.result->setVisible(found != model_.results().end());
        if (found == model_.results().end()) {
            continue;
        }
        if (const auto* failure = found->second.failure()) {
            row.resultSymbol->setName(QStringLiteral("exclamationmark.triangle.fill"));
            row.resultSymbol->setColor(palette::discard);
            row.resultText->setText(QString::fromStdString(failure->description()).trimmed());
            row.resultText->setColor(palette::discard);
        } else {
            row.resultSymbol->setName(QStringLiteral("checkmark.circle.fill"));
            row.resultSymbol->setColor(palette::keep);
            row.resultText->setText(tr("Done"));
            row.resultText->setColor(palette::keep);
        }
    }
}

void MaintenancePane::showRunning() {
    spinner_->setVisible(model_.running());
    showSelection();
}

QCheckBox* MaintenancePane::checkBox(const std::string& id) const {
    const auto found = rowsByID_.find(id);
    return found == rowsByID_.end() ? nullptr : found->second.check;
}

TextView* MaintenancePane::resultText(const std::string& id) const {
    const auto found = rowsByID_.find(id);
    return found == rowsByID_.end() || found->second.result->isHidden() ? nullptr
                                                                        : found->second.resultText;
}

SymbolView* MaintenancePane::resultSymbol(const std::string& id) const {
    const auto found = rowsByID_.find(id);
    return found == rowsByID_.end() ? nullptr : found->second.resultSymbol;
}

} // namespace brimvale

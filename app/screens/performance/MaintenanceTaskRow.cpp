/*
 * One maintenance task's row. It shows a check box, a symbol filled with a gradient, the title
 * with password-key and Recommended badges, the explanation, the reason it cannot run here, and a
 * result line. showTask fills the row from a task and stores its id, which checkClicked reports.
 * showResult shows the last run's outcome or hides that line. The box's checked state is left to
 * the pane, which sets it from the model's selection.
 */
#include "screens/performance/MaintenanceTaskRow.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLinearGradient>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

QLinearGradient taskGradient(const QRectF& box) {
    // The gradient runs corner to corner of the box it is given, so it fits the symbol at any
    // size.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor(0xE5, 0x33, 0x3F));
    gradient.setColorAt(1, QColor(0xFB, 0x7A, 0x5C));
    return gradient;
}

TextView* text(const QString& value, qreal size, QFont::Weight weight, QWidget* parent) {
    // Builds a TextView in the system font at the given size and weight, parented to the given
    // widget.
    auto* view = new TextView(value, parent);
    view->setTextFont(Fonts::system(size, weight));
    return view;
}

} // namespace

MaintenanceTaskRow::MaintenanceTaskRow(QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, space::smallGap, 0, space::smallGap);
    line->setSpacing(space::groupGap);

    check_ = new QCheckBox(this);
    // clicked fires on user clicks, not on setChecked, so the pane setting the box does not emit
    // this again.
    connect(check_, &QCheckBox::clicked, this, [this](bool on) { emit checkClicked(id_, on); });
    // Top-aligned so the box stays level with the title when the explanation wraps to more lines.
    line->addWidget(check_, 0, Qt::AlignTop);

    symbol_ = new SymbolView(QString(), 18, this);
    symbol_->setBoxWidth(26);
    // Called with the symbol's box each time it is drawn, returning the gradient brush for that
    // box.
    symbol_->setBrushMaker([](const QRectF& box) { return QBrush(taskGradient(box)); });
    line->addWidget(symbol_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(space::lineGap);
    auto* titleLine = new QHBoxLayout();
    titleLine->setSpacing(space::smallGap);
    title_ = text(QString(), type::body, QFont::DemiBold, this);
    titleLine->addWidget(title_);
    key_ = new SymbolView(QStringLiteral("key.fill"), 10, this);
    key_->setOpacity(0.5);
    key_->setToolTip(QCoreApplication::translate("MaintenancePane", "Asks for your password"));
    titleLine->addWidget(key_);
    recommended_ = text(QCoreApplication::translate("MaintenancePane", "Recommended"), type::badge,
                        QFont::Medium, this);
    recommended_->setColor(palette::keep);
    titleLine->addWidget(recommended_);
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    explanation_ = text(QString(), type::callout, QFont::Normal, this);
    explanation_->setColor(palette::ink2);
    explanation_->setWordWrap(true);
    texts->addWidget(explanation_);
    unavailable_ = text(QString(), type::callout, QFont::Normal, this);
    unavailable_->setColor(palette::discard);
    unavailable_->setWordWrap(true);
    texts->addWidget(unavailable_);

    // The result symbol and text are shown or hidden together through this container.
    result_ = new QWidget(this);
    auto* resultLine = new QHBoxLayout(result_);
    resultLine->setContentsMargins(0, 0, 0, 0);
    resultLine->setSpacing(space::labelGap);
    resultSymbol_ = new SymbolView(QStringLiteral("checkmark.circle.fill"), 11.5, this);
    resultText_ = text(QString(), type::detail, QFont::Normal, this);
    resultText_->setWordWrap(true);
    resultLine->addWidget(resultSymbol_, 0, Qt::AlignTop);
    // Adding them to result_'s layout reparents both widgets into result_.
    resultLine->addWidget(resultText_, 1);
    texts->addWidget(result_);
    line->addLayout(texts, 1);
}

TextView* MaintenanceTaskRow::resultText() const {
    // Null while no result is shown.
    return result_->isHidden() ? nullptr : resultText_;
}

void MaintenanceTaskRow::showTask(const ferrow::MaintenanceTask& task) {
    // Kept so the check box reports this task's id when clicked.
    id_ = task.id;
    // A task that cannot run here is shown with the reason and can never be checked.
    const bool runsHere = task.unavailable.empty();
    check_->setAccessibleName(QString::fromStdString(task.title));
    // The pane also leaves this task out of the checkable ids.
    check_->setEnabled(runsHere);
    symbol_->setName(QString::fromStdString(task.symbol));
    title_->setText(QString::fromStdString(task.title));
    key_->setVisible(task.needsAdmin);
    recommended_->setVisible(task.recommended);
    explanation_->setText(QString::fromStdString(task.explanation));
    unavailable_->setText(QString::fromStdString(task.unavailable));
    // The reason line shows only when there is a reason.
    unavailable_->setVisible(!runsHere);
}

void MaintenanceTaskRow::showResult(const ferrow::MaintenanceResult* result) {
    // A null result hides the whole line and leaves its last text in place, unseen.
    result_->setVisible(result != nullptr);
    if (result == nullptr) {
        return;
    }
    // A non-null failure shows the warning and its description in red; otherwise the line shows
    // Done in the keep colour.
    if (const auto* failure = result->failure()) {
        resultSymbol_->setName(QStringLiteral("exclamationmark.triangle.fill"));
        resultSymbol_->setColor(palette::discard);
        // Trimmed so trailing newlines from the description add no blank space.
        resultText_->setText(QString::fromStdString(failure->description()).trimmed());
        resultText_->setColor(palette::discard);
    } else {
        resultSymbol_->setName(QStringLiteral("checkmark.circle.fill"));
        resultSymbol_->setColor(palette::keep);
        resultText_->setText(QCoreApplication::translate("MaintenancePane", "Done"));
        resultText_->setColor(palette::keep);
    }
}

} // namespace brimvale

/*
 * Builds the selection foot of a results view. The Check All pair and the selection text sit on
 * the leading side of an ActionBar, and the spinner and primary button sit on its trailing side.
 * showSelection refreshes the pair's counts and the "N selected · size" text together.
 * setActionState sets the spinner's visibility and the button's enabled state separately, so a
 * busy action can be either enabled or disabled.
 */
#include "common/SelectionBar.h"

#include "design/progress/BusySpinner.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllPair.h"
#include "design/style/Metrics.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"

#include <QHBoxLayout>

namespace brimvale {

namespace space = metrics::space;

SelectionBar::SelectionBar(const QString& actionText, QWidget* parent)
    : QWidget(parent), checkAll_(new CheckAllPair), selectionText_(new TextView),
      spinner_(new BusySpinner(16)), actionButton_(new PrimaryButton(actionText)) {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(space::groupGap);
    leadingRow->addWidget(checkAll_, 0, Qt::AlignVCenter);
    leadingRow->addWidget(selectionText_, 0, Qt::AlignVCenter);

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::rowGap);
    actionRow->addWidget(spinner_, 0, Qt::AlignVCenter);
    actionRow->addWidget(actionButton_, 0, Qt::AlignVCenter);

    bar_ = new ActionBar(leading, actions);
    root->addWidget(bar_);
}

void SelectionBar::showSelection(int count, std::int64_t size, const checkall::Counts& counts) {
    checkAll_->setCounts(counts);
    // Example: three selected items of 2048 bytes read "3 selected · " followed by sizeText's form
    // of 2048. The pair's counts are updated first, in the same call.
    selectionText_->setText(tr("%1 selected · %2").arg(QString::number(count), sizeText(size)));
}

void SelectionBar::setActionState(bool busy, bool enabled) {
    spinner_->setVisible(busy);
    actionButton_->setEnabled(enabled);
}

} // namespace brimvale

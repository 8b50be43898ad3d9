/*
 * Places the two buttons side by side and passes their clicks on as requests; it never changes a
 * selection itself. setCounts is its only input and turns the counts into each button's enabled
 * state.
 */
#include "design/results/CheckAllPair.h"

#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"

#include <QHBoxLayout>

namespace brimvale {

CheckAllPair::CheckAllPair(QWidget* parent)
    : QWidget(parent), checkAll_(new SecondaryButton(tr("Check All"))),
      uncheckAll_(new SecondaryButton(tr("Uncheck All"))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics::space::smallGap);
    row->addWidget(checkAll_, 0, Qt::AlignVCenter);
    row->addWidget(uncheckAll_, 0, Qt::AlignVCenter);
    connect(checkAll_, &QAbstractButton::clicked, this, &CheckAllPair::checkAllRequested);
    connect(uncheckAll_, &QAbstractButton::clicked, this, &CheckAllPair::uncheckAllRequested);
    // Zero counts disable both buttons (nothing to check, nothing checked) until the caller hands
    // in real counts.
    setCounts({});
}

void CheckAllPair::setCounts(const checkall::Counts& counts) {
    checkAll_->setEnabled(!checkall::checkAllDisabled(counts));
    uncheckAll_->setEnabled(!checkall::uncheckAllDisabled(counts));
}

} // namespace brimvale

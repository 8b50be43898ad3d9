#include "design/results/CheckAllButtons.h"

#include "design/results/CheckAll.h"
#include "design/surfaces/SecondaryButton.h"

#include <QHBoxLayout>

namespace brimvale {

CheckAllButtons::CheckAllButtons(QStringList checkable, std::optional<QStringList> all,
                                 QWidget* parent)
    : QWidget(parent), checkable_(std::move(checkable)), all_(std::move(all)),
      checkAll_(new SecondaryButton(tr("Check All"))),
      uncheckAll_(new SecondaryButton(tr("Uncheck All"))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(checkAll_, 0, Qt::AlignVCenter);
    row->addWidget(uncheckAll_, 0, Qt::AlignVCenter);
    connect(checkAll_, &QAbstractButton::clicked, this,
            [this] { write(checkall::checkAll(checkable_, selection_)); });
    connect(uncheckAll_, &QAbstractButton::clicked, this,
            [this] { write(checkall::uncheckAll(checkable_, all_, selection_)); });
    refresh();
}

void CheckAllButtons::setSelection(const QSet<QString>& selection) {
    selection_ = selection;
    refresh();
}

void CheckAllButtons::write(QSet<QString> selection) {
    selection_ = std::move(selection);
    refresh();
    emit selectionEdited(selection_);
}

void CheckAllButtons::refresh() {
    checkAll_->setEnabled(!checkall::checkAllDisabled(checkable_, selection_));
    uncheckAll_->setEnabled(!checkall::uncheckAllDisabled(checkable_, all_, selection_));
}

} // namespace brimvale

/*
 * Keeps its own copy of the caller's selection and works out the buttons' counts again whenever
 * the checkable list or the selection changes. A press builds the new set with the checkall
 * helpers and passes it to write, which stores it, updates the buttons and then emits it.
 */
#include "design/results/CheckAllButtons.h"

namespace brimvale {

CheckAllButtons::CheckAllButtons(QStringList checkable, std::optional<QStringList> all,
                                 QWidget* parent)
    : CheckAllPair(parent), checkable_(std::move(checkable)), all_(std::move(all)) {
    connect(this, &CheckAllPair::checkAllRequested, this,
            [this] { write(checkall::checkAll(checkable_, selection_)); });
    connect(this, &CheckAllPair::uncheckAllRequested, this,
            [this] { write(checkall::uncheckAll(checkable_, all_, selection_)); });
    // The buttons' states match the checkable list from the start.
    setSelection({});
}

void CheckAllButtons::setCheckable(QStringList checkable) {
    checkable_ = std::move(checkable);
    setCounts(checkall::countsOf(checkable_, all_, selection_));
}

void CheckAllButtons::setSelection(const QSet<QString>& selection) {
    selection_ = selection;
    setCounts(checkall::countsOf(checkable_, all_, selection_));
}

void CheckAllButtons::write(const QSet<QString>& selection) {
    setSelection(selection);
    // The signal comes after the buttons are updated. setSelection on its own never emits, so a
    // selection the caller hands in is not sent back.
    emit selectionEdited(selection_);
}

} // namespace brimvale

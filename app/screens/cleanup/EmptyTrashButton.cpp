/*
 * Asks the application state to confirm emptying the Trash, and relabels and re-enables itself
 * whenever the Trash's measure or its emptying state changes.
 */
#include "cleanup/EmptyTrashButton.h"

#include "models/AppModel.h"
#include "models/DisplayText.h"

namespace brimvale {

EmptyTrashButton::EmptyTrashButton(AppModel& app, QWidget* parent)
    : SecondaryButton(QString(), parent), app_(app) {
    setSymbol(QStringLiteral("trash"));
    connect(this, &QAbstractButton::clicked, this, [this] { app_.confirmEmptyTrash(); });
    connect(&app_, &AppModel::trashChanged, this, &EmptyTrashButton::refresh);
    connect(&app_, &AppModel::isEmptyingTrashChanged, this, &EmptyTrashButton::refresh);
    refresh();
}

void EmptyTrashButton::showEvent(QShowEvent* event) {
    SecondaryButton::showEvent(event);
    app_.refreshTrash();
}

void EmptyTrashButton::refresh() {
    const auto& trash = app_.trash();
    // A Trash not measured yet keeps the plain label but stays enabled; only a count known to be
    // zero disables the button.
    const bool knownEmpty = trash && trash->count == 0;
    setText(knownEmpty || !trash ? tr("Empty Trash")
                                 : tr("Empty Trash · %1").arg(sizeText(trash->size)));
    updateGeometry();
    setEnabled(!app_.isEmptyingTrash() && !knownEmpty);
}

} // namespace brimvale

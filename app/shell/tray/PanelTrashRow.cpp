/*
 * Builds the tray panel's Trash row and keeps it in step with the application state. The
 * constructor lays out the icon, the title and status texts, a spinner and the Empty button, then
 * connects to the model's trash and emptying signals. Each of those signals, and one direct call
 * at the end of construction, runs refresh. refresh rebuilds the icon, status, spinner and button
 * state from the model alone, so the row holds no state of its own.
 */
#include "shell/tray/PanelTrashRow.h"

#include "design/progress/BusySpinner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "shell/tray/PanelTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {

PanelTrashRow::PanelTrashRow(AppModel& app, QWidget* parent) : QWidget(parent), app_(app) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics::space::itemGap);
    icon_ = new SymbolView(QStringLiteral("trash.fill"), 15, this);
    icon_->setColor(palette::ink2);
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto* title = new TextView(tr("Trash"), this);
    title->setTextFont(Fonts::system(metrics::type::callout, QFont::Medium));
    texts->addWidget(title);
    status_ = new TextView(QString(), this);
    status_->setTextFont(Fonts::monospacedDigits(metrics::type::caption));
    status_->setOpacity(0.55);
    texts->addWidget(status_);
    row->addLayout(texts, 1);

    spinner_ = new BusySpinner(12, this);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    empty_ = new SecondaryButton(tr("Empty"), this);
    row->addWidget(empty_, 0, Qt::AlignVCenter);
    // The button only asks the model to confirm; any change reaches the row later through its
    // signals.
    connect(empty_, &QAbstractButton::clicked, this, [this] { app_.confirmEmptyTrash(); });

    connect(&app_, &AppModel::trashChanged, this, &PanelTrashRow::refresh);
    connect(&app_, &AppModel::isEmptyingTrashChanged, this, &PanelTrashRow::refresh);
    // The first refresh shows the current state before any signal has fired.
    refresh();
}

void PanelTrashRow::refresh() {
    const auto& trash = app_.trash();
    // An unmeasured Trash is not known to be empty, so it keeps the full icon and an enabled
    // button.
    const bool knownEmpty = trash && trash->count == 0;
    icon_->setName(knownEmpty ? QStringLiteral("trash") : QStringLiteral("trash.fill"));
    status_->setText(panelTexts::trashStatus(trash));
    spinner_->setVisible(app_.isEmptyingTrash());
    empty_->setEnabled(!app_.isEmptyingTrash() && !knownEmpty);
}

} // namespace brimvale

/*
 * Shows the Applications module as three stacked pages: the intro, the scan's progress and the
 * results. It switches between them by following the model's phase. The results page has a
 * ResultsHeader, holding Scan Again and the tab control, above a holder in which one pane at a
 * time is built for the chosen tab. Signals from ApplicationsModel and its inventory, removals and
 * updates drive follow, makePane and updateTexts. The constructor calls updateTexts and then
 * follow last, so a screen created mid-scan or after a scan starts out matching the model.
 */
#include "screens/applications/ApplicationsScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/chrome/SegmentedControl.h"
#include "design/progress/ScanningView.h"
#include "design/results/ResultsHeader.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/modules/ApplicationsModel.h"
#include "screens/applications/AppTexts.h"
#include "screens/applications/OrphansPane.h"
#include "screens/applications/UninstallerPane.h"
#include "screens/applications/UpdatesPane.h"

#include <QStackedLayout>

#include <QVBoxLayout>
#include <algorithm>

namespace brimvale {

namespace {

// The labels are in the order of ApplicationsModel::tabs(), so a control index maps back to a tab
// by position, as the picked handler does.
QStringList tabLabels() {
    QStringList labels;
    for (const auto tab : ApplicationsModel::tabs()) {
        labels << ApplicationsModel::label(tab);
    }
    return labels;
}

} // namespace

ApplicationsScreen::ApplicationsScreen(AppModel& state, QWidget* parent)
    : QWidget(parent), state_(state), pages_(new QStackedLayout(this)),
      intro_(new ModuleIntro(
          QStringLiteral("square.grid.2x2"), tr("Applications"),
          tr("Remove apps completely, clear leftovers of apps you already deleted, and check for "
             "updates."),
          {tr("Leftovers are found by application id and name"),
           tr("Packages other software depends on are never removed"),
           tr("Only AppImages go to the Trash when uninstalled")},
          tr("Scan Applications"))),
      scanning_(new ScanningView(tr("Scanning applications"))), results_(new QWidget),
      scanAgain_(new SecondaryButton(tr("Scan Again"))), tabs_(new SegmentedControl(tabLabels())),
      paneHolder_(new QVBoxLayout) {
    // The header is built here and not in the initializer list because header_ is declared before
    // scanAgain_. In the list, scanAgain_ would not be made yet.
    header_ = new ResultsHeader(tr("Applications"), {}, {scanAgain_});
    header_->addRow(tabs_);
    auto* column = new QVBoxLayout(results_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    paneHolder_->setContentsMargins(0, 0, 0, 0);
    // The holder takes stretch 1, so the pane fills all the height below the header.
    column->addLayout(paneHolder_, 1);

    // Pages are later chosen by widget, not by index, so this order only sets which page the stack
    // shows first.
    pages_->addWidget(intro_);
    pages_->addWidget(scanning_);
    pages_->addWidget(results_);

    auto& apps = state_.apps();
    auto& inventory = apps.inventory();
    // Both the intro's run signal and Scan Again only start a scan. The page change then arrives
    // through phaseChanged and follow.
    connect(intro_, &ModuleIntro::run, this, [this] { state_.apps().scan(); });
    connect(scanAgain_, &QAbstractButton::clicked, this, [this] { state_.apps().scan(); });
    // A picked index becomes a tab through tabs().at, which throws std::out_of_range for an index
    // past the end.
    connect(tabs_, &SegmentedControl::picked, this, [this](int index) {
        state_.apps().setTab(ApplicationsModel::tabs().at(static_cast<std::size_t>(index)));
    });
    // Any tab change, from the control or from elsewhere in the model, rebuilds the pane.
    connect(&apps, &ApplicationsModel::tabChanged, this, &ApplicationsScreen::makePane);
    connect(&inventory, &ApplicationsInventory::phaseChanged, this, &ApplicationsScreen::follow);
    // The app list, the orphan groups and the update list all feed the same header summary and tab
    // labels, so all three signals recompute them.
    connect(&inventory, &ApplicationsInventory::appsChanged, this,
            &ApplicationsScreen::updateTexts);
    connect(&apps.removals(), &ApplicationsRemovals::orphansChanged, this,
            &ApplicationsScreen::updateTexts);
    connect(&apps.updates(), &ApplicationsUpdates::updatesChanged, this,
            &ApplicationsScreen::updateTexts);
    updateTexts();
    follow();
}

ModuleHeader* ApplicationsScreen::header() const {
    return header_->header();
}

QWidget* ApplicationsScreen::currentPage() const {
    return pages_->currentWidget();
}

void ApplicationsScreen::follow() {
    const Phase& phase = state_.apps().phase();
    // While scanning, every phase change also pushes the current progress to the scanning view.
    if (phase.isScanning()) {
        scanning_->setProgress(phase.progress());
        pages_->setCurrentWidget(scanning_);
    } else if (phase.isDone()) {
        // The results are made again after every scan, so the pane starts afresh.
        makePane();
        pages_->setCurrentWidget(results_);
    } else {
        // Any phase that is neither scanning nor done shows the intro.
        pages_->setCurrentWidget(intro_);
    }
}

void ApplicationsScreen::makePane() {
    // The old pane is hidden at once. deleteLater postpones its destruction until control returns
    // to the event loop, so a pane whose own signal led here is not destroyed during that signal.
    if (pane_ != nullptr) {
        pane_->hide();
        pane_->deleteLater();
    }
    const auto tab = state_.apps().tab();
    const auto& tabs = ApplicationsModel::tabs();
    // The control's current index is the tab's position in tabs(), which keeps the control in step
    // when the tab is set from outside it.
    tabs_->setCurrent(static_cast<int>(std::ranges::find(tabs, tab) - tabs.begin()));
    // Each pane gets only the parts of the model it works with: the uninstaller gets the whole
    // model, leftovers the removals, and updates the updates and inventory.
    switch (tab) {
    case ApplicationsModel::Tab::uninstaller:
        pane_ = new UninstallerPane(state_.apps());
        break;
    case ApplicationsModel::Tab::leftovers:
        pane_ = new OrphansPane(state_.apps().removals());
        break;
    case ApplicationsModel::Tab::updates:
        pane_ = new UpdatesPane(state_.apps().updates(), state_.apps().inventory());
        break;
    }
    paneHolder_->addWidget(pane_);
}

void ApplicationsScreen::updateTexts() {
    auto& apps = state_.apps();
    header_->setSummary(apptexts::subtitle(apps.inventory().apps()));
    // The fixed indexes 1 and 2 take the leftovers and updates texts, so they rely on those tabs
    // being second and third in tabs().
    tabs_->setLabel(1, apptexts::leftoversTab(apps.removals().orphanGroups().size()));
    tabs_->setLabel(2, apptexts::updatesTab(apps.updates().updates().size()));
}

} // namespace brimvale

/*
 * Shows the Smart Scan as stacked pages chosen from the application state's phase: the
 * introduction, a scanning page with progress, steps and Stop, and a results page. The buttons
 * only call into the application state, and its phase and step signals decide what is shown, so
 * the screen follows a run wherever it was started. Clean asks about the last copies of duplicates
 * before the cleanup model removes the safe Cleanup selection.
 */
#include "smartscan/SmartScanScreen.h"

#include "common/ConfirmationTexts.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/RemovalFlow.h"
#include "models/modules/CleanupModel.h"
#include "smartscan/SmartScanResults.h"
#include "smartscan/SmartScanSteps.h"

#include <QPointer>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

SmartScanScreen::SmartScanScreen(AppModel& app, QWidget* parent)
    : QStackedWidget(parent), app_(app),
      intro_(new ModuleIntro(
          QStringLiteral("sparkles"), tr("Smart Scan"),
          tr("One scan across cleanup, photos, large files, apps and background items. Review "
             "each result, or clean only what is marked Safe."),
          {tr("Caches, logs and developer junk"), tr("Unused apps and leftovers of removed apps"),
           tr("Large and old files"), tr("Broken startup items and maintenance tasks")},
          tr("Scan"))),
      scanningPage_(new QWidget), scanning_(new ScanningView(tr("Smart Scan"))),
      steps_(new SmartScanSteps), stop_(new SecondaryButton(tr("Stop"))) {
    // Starting the scan changes the phase, and showPhase, connected below, then switches the page.
    connect(intro_, &ModuleIntro::run, this, [this] { app_.startSmartScan(); });
    addWidget(intro_);

    // The two stretches around the progress, steps and Stop centre them vertically on the page.
    auto* column = new QVBoxLayout(scanningPage_);
    column->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                               space::pageMargin);
    column->setSpacing(space::introGap);
    column->addStretch(1);
    column->addWidget(scanning_, 0, Qt::AlignHCenter);
    column->addWidget(steps_, 0, Qt::AlignHCenter);
    column->addWidget(stop_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(stop_, &QAbstractButton::clicked, this, [this] { app_.stopSmartScan(); });
    addWidget(scanningPage_);

    connect(&app_, &AppModel::smartPhaseChanged, this, &SmartScanScreen::showPhase);
    connect(&app_, &AppModel::smartStepsChanged, this,
            [this] { steps_->setSteps(app_.smartSteps()); });
    // Set once here so that a screen built mid-run or after a run shows the current state at once,
    // without waiting for the next signal.
    steps_->setSteps(app_.smartSteps());
    showPhase();
}

void SmartScanScreen::showPhase() {
    const auto& phase = app_.smartPhase();
    if (phase.isScanning()) {
        scanning_->setProgress(phase.progress());
        setCurrentWidget(scanningPage_);
    } else if (phase.isDone()) {
        // The results page is made on the first finished run and kept; later finished runs only
        // bring it forward again.
        if (results_ == nullptr) {
            results_ = new SmartScanResults(app_, [this] { clean(); });
            addWidget(results_);
        }
        setCurrentWidget(results_);
    } else {
        setCurrentWidget(intro_);
    }
}

void SmartScanScreen::clean() {
    CleanupModel& cleanup = app_.cleanup();
    // While a cleanup removal is pending, Clean does nothing.
    if (app_.removals().isPending(Module::cleanup)) {
        return;
    }
    auto items = cleanup.safeSelectionItems();
    // With an empty safe selection no question is asked.
    if (items.empty()) {
        return;
    }
    // The safe items may hold every copy of a file the Duplicates tab lists: asked first.
    QPointer<SmartScanScreen> screen(this);
    // The answer may come after this screen is gone, hence the QPointer; the pending check is
    // repeated because a cleanup may have started while the question was open.
    confirmationtexts::askLastCopies(
        this, cleanup.lastCopiesTaken(items), [screen, items](LastCopies answer) {
            if (screen && !screen->app_.removals().isPending(Module::cleanup)) {
                // The items cleaned are the ones captured when Clean was pressed, not the
                // selection as it stands when answered.
                screen->app_.cleanup().clean(items, tr("Smart Scan cleanup").toStdString(), answer);
            }
        });
}

} // namespace brimvale

/*
 * Switches the Cleanup screen among three pages by the model's phase: the introduction, a scanning
 * page, and the results page. The constructor builds the first two once, listens to phaseChanged
 * and resultsChanged, and shows the current phase. The results page is made lazily and made again
 * only when a scan stored results since it was last made. Clean runs through clean(), which asks
 * only when an item would be deleted for good, then startCleaning(), which asks about last copies
 * before handing the items to the model. Each deferred answer holds a QPointer, so a screen
 * destroyed before the answer does nothing.
 */
#include "cleanup/CleanupScreen.h"

#include "cleanup/CleanupResults.h"
#include "cleanup/EmptyTrashButton.h"
#include "common/ConfirmationTexts.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/RemovalFlow.h"
#include "models/modules/CleanupModel.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;

CleanupScreen::CleanupScreen(AppModel& app, QWidget* parent)
    : QStackedWidget(parent), app_(app), confirm_(messageBoxConfirmation()),
      introPage_(new QWidget), scanningPage_(new QWidget), stop_(new SecondaryButton(tr("Stop"))) {
    CleanupModel& cleanup = app_.cleanup();

    // The introduction, with Empty Trash over its top-trailing corner.
    auto* introGrid = new QGridLayout(introPage_);
    introGrid->setContentsMargins(0, 0, 0, 0);
    intro_ = new ModuleIntro(
        QStringLiteral("trash"), tr("Cleanup"),
        tr("Caches, logs, developer junk, old installers and archives, package downloads and "
           "the Trash."),
        {tr("Only vetted locations are touched"),
         tr("Every item has a Safe, Review or Careful label"),
         tr("Items go to the Trash and can be put back")},
        tr("Scan for Junk"));
    connect(intro_, &ModuleIntro::run, this, [&cleanup] { cleanup.scan(); });
    introGrid->addWidget(intro_, 0, 0);
    introEmptyTrash_ = new EmptyTrashButton(app_);
    auto* corner = new QWidget;
    auto* cornerLayout = new QVBoxLayout(corner);
    cornerLayout->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                                     space::pageMargin);
    cornerLayout->addWidget(introEmptyTrash_);
    // Placed in the same grid cell as the introduction, so Empty Trash sits over its top-right
    // corner rather than beside it.
    introGrid->addWidget(corner, 0, 0, Qt::AlignTop | Qt::AlignRight);
    addWidget(introPage_);

    // The scanning page: the view is made anew each time a scan starts.
    auto* scanningColumn = new QVBoxLayout(scanningPage_);
    scanningColumn->setContentsMargins(0, 0, 0, 0);
    scanningColumn->setSpacing(space::itemGap);
    scanningColumn->addStretch(1);
    scanningColumn->addWidget(stop_, 0, Qt::AlignHCenter);
    scanningColumn->addSpacing(space::pageLift);
    scanningColumn->addStretch(1);
    connect(stop_, &QAbstractButton::clicked, this, [&cleanup] { cleanup.cancel(); });
    addWidget(scanningPage_);

    connect(&cleanup, &CleanupModel::phaseChanged, this,
            [this, &cleanup] { showPhase(cleanup.phase()); });
    connect(&cleanup, &CleanupModel::resultsChanged, this, [this, &cleanup] {
        // A scan's results arrive while it is still scanning; a cleanup's while done, where the
        // results page follows them itself.
        if (!cleanup.phase().isDone()) {
            resultsStale_ = true;
        }
    });
    // resultsStale_ starts true, so the first done phase seen here always builds a results page.
    showPhase(cleanup.phase());
}

void CleanupScreen::showPhase(const Phase& phase) {
    if (phase.isScanning()) {
        // A fresh view is made whenever the scanning page is entered, so a new scan never shows
        // the last scan's progress. Progress updates within one scan reuse the view. Deleting a
        // null scanning_ the first time does nothing.
        const bool entering = currentWidget() != scanningPage_ || scanning_ == nullptr;
        if (entering) {
            delete scanning_;
            scanning_ = new ScanningView(tr("Looking for junk"));
            auto* column = static_cast<QVBoxLayout*>(scanningPage_->layout());
            // Index 1 falls after the first stretch and before Stop, so the view sits centred just
            // above the button.
            column->insertWidget(1, scanning_, 0, Qt::AlignCenter);
        }
        scanning_->setProgress(phase.progress());
        setCurrentWidget(scanningPage_);
    } else if (phase.isDone()) {
        // Rebuilt only on the first done phase or after a scan stored new results. Results stored
        // by a cleanup leave the page in place, since it follows them itself.
        if (results_ == nullptr || resultsStale_) {
            remakeResults();
        }
        setCurrentWidget(results_);
    } else {
        setCurrentWidget(introPage_);
    }
}

void CleanupScreen::remakeResults() {
    if (results_ != nullptr) {
        removeWidget(results_);
        // Taken off the stack at once but deleted from the event loop, so a call still running
        // inside the old page can return before it goes.
        results_->deleteLater();
    }
    results_ = new CleanupResults(app_, [this] { clean(); });
    addWidget(results_);
    resultsStale_ = false;
}

bool CleanupScreen::removalPending() const {
    return app_.removals().isPending(Module::cleanup);
}

void CleanupScreen::clean() {
    const CleanupModel& cleanup = app_.cleanup();
    if (removalPending() || cleanup.selected().empty()) {
        return;
    }
    const auto items = cleanup.selectedItems();
    // One item to be deleted permanently is enough: for example, one Trash item among fifty
    // checked caches brings up the question.
    const bool permanent = std::ranges::any_of(items, [](const ferrow::JunkItem& item) {
        return item.action.kind() == ferrow::CleanAction::Kind::deletePermanently;
    });
    if (!permanent) {
        startCleaning();
        return;
    }
    // The confirmation may answer after the screen is gone; the guarded pointer then turns to null
    // and the callback does nothing.
    QPointer<CleanupScreen> screen(this);
    confirm_(this,
             {tr("Empty the Trash items you selected?"),
              tr("Items already in the Trash are deleted for good. Everything else goes to the "
                 "Trash."),
              tr("Clean and Empty Trash")},
             [screen] {
                 if (screen) {
                     screen->startCleaning();
                 }
             });
}

void CleanupScreen::startCleaning() {
    CleanupModel& cleanup = app_.cleanup();
    // Checked again because a confirmation may answer after another cleanup has started.
    if (removalPending()) {
        return;
    }
    // The items checked now, the ones to be deleted for good included.
    auto items = cleanup.selectedItems();
    if (items.empty()) {
        return;
    }
    // The last copies of a duplicate set go only once confirmed.
    QPointer<CleanupScreen> screen(this);
    confirmationtexts::askLastCopies(
        this, cleanup.lastCopiesTaken(items), [screen, items](LastCopies answer) {
            // Both the screen and the pending state are checked again, since the answer may come
            // later.
            if (screen && !screen->removalPending()) {
                screen->app_.cleanup().clean(items, tr("Cleanup").toStdString(), answer);
            }
        });
}

} // namespace brimvale

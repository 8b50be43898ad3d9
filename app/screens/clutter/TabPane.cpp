/*
 * Builds one tab's stacked pages and switches among them as the tab's model part changes phase.
 * The constructor adds the intro page, then a scanning page whose column holds two stretches
 * around an optional Stop. showPhase inserts the ScanningView into that column later and asks the
 * Pages factory for a results page only when one is to be shown.
 */
#include "clutter/TabPane.h"

#include "design/progress/ScanningView.h"
#include "design/style/Metrics.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"

#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

TabPane::TabPane(AppModel& app, ClutterModel::Tab tab, Pages pages, QWidget* parent)
    : QStackedWidget(parent), part_(app.clutter().part(tab)), tab_(tab), pages_(std::move(pages)),
      scanningPage_(new QWidget) {
    // The intro is added first, so it is the current page until showPhase picks one.
    addWidget(pages_.intro);

    auto* scanningColumn = new QVBoxLayout(scanningPage_);
    scanningColumn->setContentsMargins(0, 0, 0, 0);
    scanningColumn->setSpacing(space::itemGap);
    scanningColumn->addStretch(1);
    if (pages_.offersStop) {
        stop_ = new SecondaryButton(tr("Stop"));
        scanningColumn->addWidget(stop_, 0, Qt::AlignHCenter);
        scanningColumn->addSpacing(space::pageLift);
        // Stop only asks the part to cancel; the page changes when the part reports its next
        // phase.
        connect(stop_, &QAbstractButton::clicked, this, [this] { part_.cancel(); });
    }
    scanningColumn->addStretch(1);
    addWidget(scanningPage_);

    connect(&part_, &ClutterTabPart::phaseChanged, this, [this] { showPhase(part_.phase()); });
    // Run once here so that a pane made during or after a scan shows the matching page at once.
    showPhase(part_.phase());
}

void TabPane::showPhase(const Phase& phase) {
    if (phase.isScanning()) {
        // A new ScanningView is made only when the scanning page is entered. While it is already
        // showing, only its progress moves, so each scan starts with a fresh view.
        if (currentWidget() != scanningPage_ || scanning_ == nullptr) {
            delete scanning_;
            scanning_ = new ScanningView(pages_.scanningTitle);
            auto* column = static_cast<QVBoxLayout*>(scanningPage_->layout());
            // Index 1 is just after the first stretch, so the view sits above Stop and stays
            // centred between the stretches.
            column->insertWidget(1, scanning_, 0, Qt::AlignCenter);
        }
        scanning_->setProgress(phase.progress());
        setCurrentWidget(scanningPage_);
    } else if (phase.isDone()) {
        // Results shown anew (the pane was just made, or a scan or Stop ended) start afresh.
        if (results_ == nullptr || currentWidget() != results_) {
            // The old page is taken out of the stack and deleted through the event loop, not at
            // once, so it is not destroyed inside a call that may come from one of its own
            // children.
            if (results_ != nullptr) {
                removeWidget(results_);
                results_->deleteLater();
            }
            results_ = pages_.makeResults();
            addWidget(results_);
        }
        setCurrentWidget(results_);
    } else {
        setCurrentWidget(pages_.intro);
    }
}

} // namespace brimvale

/*
 * Shows the Performance module: a fixed top area with the header and a segmented tab picker, and
 * below it one pane for the current tab. Picking a segment only sets the tab on PerformanceModel.
 * The model's tabChanged then calls showTab, which syncs the picker and deletes and rebuilds the
 * pane. That keeps the model the one source of the current tab.
 */
#include "screens/performance/PerformanceScreen.h"

#include "design/chrome/ModuleHeader.h"
#include "design/chrome/SegmentedControl.h"
#include "design/style/Metrics.h"
#include "models/AppModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "screens/performance/LaunchItemsPane.h"
#include "screens/performance/MaintenancePane.h"
#include "screens/performance/RunningAppsPane.h"

#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

namespace {

// The labels follow the order of allTabs, so picker index i always means allTabs[i] in both
// directions.
QStringList tabLabels() {
    QStringList labels;
    for (const auto tab : PerformanceModel::allTabs) {
        labels << PerformanceModel::label(tab);
    }
    return labels;
}

} // namespace

PerformanceScreen::PerformanceScreen(AppModel& app, QWidget* parent) : QWidget(parent), app_(app) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                                  space::pageMargin);
    topColumn->setSpacing(space::headerGap);
    header_ = new ModuleHeader(tr("Performance"),
                               tr("Maintenance tasks and the items that start with your computer."),
                               true, nullptr, top);
    topColumn->addWidget(header_);
    picker_ = new SegmentedControl(tabLabels(), top);
    picker_->setAccessibleName(QString());
    topColumn->addWidget(picker_, 0, Qt::AlignLeft);
    column_->addWidget(top);

    connect(picker_, &SegmentedControl::picked, this, [this](int index) {
        // at() range-checks the index the picker reports before it becomes a tab.
        app_.performance().setTab(PerformanceModel::allTabs.at(static_cast<std::size_t>(index)));
    });
    connect(&app_.performance(), &PerformanceModel::tabChanged, this, &PerformanceScreen::showTab);
    showTab();
}

void PerformanceScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model's loaded flag keeps later showings from loading again.
    if (!app_.performance().loaded()) {
        app_.performance().load();
    }
}

void PerformanceScreen::showTab() {
    const auto tab = app_.performance().tab();
    // Marks the segment whose tab matches the model's, so a tab set from elsewhere shows in the
    // picker too.
    for (std::size_t i = 0; i < PerformanceModel::allTabs.size(); ++i) {
        if (PerformanceModel::allTabs[i] == tab) {
            picker_->setCurrent(static_cast<int>(i));
        }
    }
    // The previous pane is deleted before the new one is made. On the first call pane_ is still
    // null, and deleting it does nothing.
    delete pane_;
    switch (tab) {
    case PerformanceModel::Tab::maintenance:
        pane_ = new MaintenancePane(app_.performance(), this);
        break;
    case PerformanceModel::Tab::runningApps:
        pane_ = new RunningAppsPane(app_.runningApps(), this);
        break;
    case PerformanceModel::Tab::launchItems:
        pane_ = new LaunchItemsPane(app_, this);
        break;
    }
    // Stretch 1 lets the pane take all the height below the top area.
    column_->addWidget(pane_, 1);
}

} // namespace brimvale

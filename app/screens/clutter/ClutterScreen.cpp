/*
 * Builds the My Clutter screen: a header holding a segmented tab picker, over one pane for the
 * model's current tab. Picking a segment only sets the model's tab. It is the model's tabChanged
 * signal that rebuilds the pane, so a tab changed from elsewhere is shown as well. The screen owns
 * one ClutterRemovals and hands it to every pane it makes, so a pending removal outlives switching
 * tabs.
 */
#include "clutter/ClutterScreen.h"

#include "clutter/ClutterRemovals.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/ICloudPane.h"
#include "clutter/LargeFilesPane.h"
#include "design/chrome/SegmentedControl.h"
#include "design/results/ResultsHeader.h"
#include "models/AppModel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

using Tab = ClutterModel::Tab;

// The labels follow the order of shownTabs, so the picked index maps back through the same list
// when a segment is picked.
QStringList tabLabels() {
    QStringList labels;
    for (const Tab tab : ClutterModel::shownTabs()) {
        labels.push_back(ClutterModel::label(tab));
    }
    return labels;
}

// The subtitle mentions cloud-drive files only when the iCloud tab is among the shown tabs.
QString subtitle() {
    const auto tabs = ClutterModel::shownTabs();
    return std::ranges::find(tabs, Tab::icloud) != tabs.end()
               ? QCoreApplication::translate(
                     "ClutterScreen",
                     "Large and old files, exact duplicates, and cloud-drive files kept "
                     "on this computer.")
               : QCoreApplication::translate(
                     "ClutterScreen",
                     "Large and old files and exact duplicates in your home folder.");
}

} // namespace

ClutterScreen::ClutterScreen(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), removals_(new ClutterRemovals(app, this)) {
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);

    header_ = new ResultsHeader(tr("My Clutter"), subtitle());
    picker_ = new SegmentedControl(tabLabels());
    header_->addRow(picker_);
    root_->addWidget(header_);

    ClutterModel& clutter = app_.clutter();
    connect(picker_, &SegmentedControl::picked, this, [this](int index) {
        app_.clutter().setTab(ClutterModel::shownTabs().at(static_cast<std::size_t>(index)));
    });
    connect(&clutter, &ClutterModel::tabChanged, this, &ClutterScreen::showTab);
    showTab();
}

ModuleHeader* ClutterScreen::header() const {
    return header_->header();
}

void ClutterScreen::setHooks(Hooks hooks) {
    hooks_ = std::move(hooks);
    // The current pane was made with the old hooks, so it is made again.
    showTab();
}

void ClutterScreen::showTab() {
    const Tab tab = app_.clutter().tab();
    const auto tabs = ClutterModel::shownTabs();
    const auto shown = std::ranges::find(tabs, tab);
    // A tab missing from shownTabs leaves no segment current (-1).
    picker_->setCurrent(shown == tabs.end() ? -1 : static_cast<int>(shown - tabs.begin()));
    if (pane_ != nullptr) {
        root_->removeWidget(pane_);
        pane_->hide();
        // deleteLater defers the deletion to the event loop, so code still running inside the old
        // pane is not cut off.
        pane_->deleteLater();
    }
    switch (tab) {
    case Tab::large:
        pane_ = new LargeFilesPane(app_, *removals_, hooks_.files);
        break;
    case Tab::duplicates:
        pane_ = new DuplicatesPane(app_, *removals_, hooks_.files, hooks_.chooseFolders);
        break;
    case Tab::icloud:
        pane_ = new ICloudPane(app_, *removals_, hooks_.files);
        break;
    }
    // Stretch 1 gives the pane all the height below the header.
    root_->addWidget(pane_, 1);
}

} // namespace brimvale

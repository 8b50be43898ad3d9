#include "clutter/ClutterScreen.h"

#include "clutter/ClutterRemovals.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/ICloudPane.h"
#include "clutter/LargeFilesPane.h"
#include "common/TabPicker.h"
#include "design/chrome/ModuleHeader.h"
#include "models/AppModel.h"

#include <QVBoxLayout>

namespace brimvale {
namespace {

using Tab = ClutterModel::Tab;

QStringList tabLabels() {
    QStringList labels;
    for (const Tab tab : ClutterModel::allTabs) {
        labels.push_back(ClutterModel::label(tab));
    }
    return labels;
}

} // namespace

ClutterScreen::ClutterScreen(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), removals_(new ClutterRemovals(app, this)) {
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);

    auto* headerBlock = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerBlock);
    headerColumn->setContentsMargins(24, 24, 24, 24);
    headerColumn->setSpacing(14);
    header_ = new ModuleHeader(
        tr("My Clutter"),
        tr("Large and old files, exact duplicates, and iCloud files kept on this computer."), true);
    headerColumn->addWidget(header_);
    picker_ = new TabPicker(tabLabels());
    headerColumn->addWidget(picker_);
    root_->addWidget(headerBlock);

    ClutterModel& clutter = app_.clutter();
    connect(picker_, &TabPicker::picked, this, [this](int index) {
        app_.clutter().setTab(ClutterModel::allTabs.at(static_cast<std::size_t>(index)));
    });
    connect(&clutter, &ClutterModel::tabChanged, this, &ClutterScreen::showTab);
    showTab();
}

void ClutterScreen::setHooks(Hooks hooks) {
    hooks_ = std::move(hooks);
    showTab();
}

void ClutterScreen::showTab() {
    const Tab tab = app_.clutter().tab();
    picker_->setCurrent(static_cast<int>(tab));
    if (pane_ != nullptr) {
        root_->removeWidget(pane_);
        pane_->hide();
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
    root_->addWidget(pane_, 1);
}

} // namespace brimvale

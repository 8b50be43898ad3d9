/*
 * Builds the Settings screen: a header, a segmented tab picker and one page below them. Choosing a
 * tab, by the picker or by setTab, deletes the current page and builds the chosen tab's page
 * afresh. Each opening therefore re-reads the preferences, and Projects asks for the volumes
 * again. Picker indexes map onto allTabs, and tabLabels gives the labels in that same order.
 */
#include "screens/settings/SettingsScreen.h"

#include "design/chrome/ModuleHeader.h"
#include "design/chrome/SegmentedControl.h"
#include "design/style/Metrics.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "screens/settings/AboutSettings.h"
#include "screens/settings/GeneralSettings.h"
#include "screens/settings/PathListSettings.h"

#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

namespace {

// Between the header, the tabs and the chosen tab's page.
constexpr int partGap = 16;

// The widest a tab page grows.
constexpr int contentWidth = 640;

// Labels in allTabs order, so picker index i stands for allTabs[i].
QStringList tabLabels() {
    QStringList labels;
    for (const auto tab : SettingsScreen::allTabs) {
        labels << SettingsScreen::label(tab);
    }
    return labels;
}

} // namespace

QString SettingsScreen::label(Tab tab) {
    switch (tab) {
    case Tab::general:
        return tr("General");
    case Tab::projects:
        return tr("Projects");
    case Tab::exclusions:
        return tr("Exclusions");
    case Tab::about:
        return tr("About");
    }
    // Reached only by a value outside the four tabs; gives an empty label.
    return {};
}

// Uses the desktop hooks; tests pass their own through the other constructor.
SettingsScreen::SettingsScreen(AppModel& app, QWidget* parent)
    : SettingsScreen(app, SettingsHooks::standard(), parent) {}

SettingsScreen::SettingsScreen(AppModel& app, SettingsHooks hooks, QWidget* parent)
    : QWidget(parent), app_(app), hooks_(std::move(hooks)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(space::pageMargin, space::pageMargin, space::pageMargin,
                                space::pageMargin);
    column_->setSpacing(partGap);
    header_ = new ModuleHeader(tr("Settings"),
                               tr("Scan thresholds, folders to skip, and how Brimvale runs."), true,
                               nullptr, this);
    column_->addWidget(header_);
    picker_ = new SegmentedControl(tabLabels(), this);
    picker_->setAccessibleName(QString());
    picker_->setMaximumWidth(420);
    column_->addWidget(picker_, 0, Qt::AlignLeft);
    // at() throws for an index past the four tabs instead of reading outside the array.
    connect(picker_, &SegmentedControl::picked, this,
            [this](int index) { setTab(allTabs.at(static_cast<std::size_t>(index))); });
    showTab();
}

void SettingsScreen::setTab(Tab tab) {
    // Picking the open tab keeps its page as it is instead of rebuilding it.
    if (tab == tab_) {
        return;
    }
    tab_ = tab;
    showTab();
}

void SettingsScreen::showTab() {
    for (std::size_t i = 0; i < allTabs.size(); ++i) {
        if (allTabs[i] == tab_) {
            picker_->setCurrent(static_cast<int>(i));
        }
    }
    // Deleting nothing is harmless on the first call. Deleting the old page also takes it out of
    // the column.
    delete content_;
    Prefs& prefs = app_.prefs();
    switch (tab_) {
    case Tab::general:
        content_ = new GeneralSettings(app_, this);
        break;
    case Tab::projects:
        content_ = new ProjectFolderSettings(prefs, hooks_.choose, this);
        break;
    case Tab::exclusions:
        content_ = new ExclusionSettings(prefs, hooks_.choose, this);
        break;
    case Tab::about:
        content_ = new AboutSettings(hooks_.version, hooks_.icon, hooks_.links, this);
        break;
    }
    content_->setMaximumWidth(contentWidth);
    // No alignment: as wide as the column allows up to its maximum, from the leading edge.
    column_->addWidget(content_, 1);
}

} // namespace brimvale

#pragma once

#include "clutter/ClutterTable.h"
#include "clutter/FolderChooser.h"
#include "models/modules/ClutterModel.h"

#include <QWidget>

class QVBoxLayout;

namespace brimvale {

class AppModel;
class ClutterRemovals;
class ModuleHeader;
class ResultsHeader;
class TabPane;
class SegmentedControl;

// The My Clutter module's screen: the header with the tab picker over the pane of the chosen tab
// (Large & Old, Duplicates, iCloud Downloads). The tab lives in the model; the pane is made anew
// whenever the tab changes, so its sort order starts afresh.
class ClutterScreen : public QWidget {
    Q_OBJECT
public:
    // What the panes do outside the application; tests replace them.
    struct Hooks {
        FileActions files = FileActions::standard();
        FolderChooser chooseFolders = dialogFolderChooser();
    };

    explicit ClutterScreen(AppModel& app, QWidget* parent = nullptr);

    // Replaces the hooks; the pane is made again with them.
    void setHooks(Hooks hooks);

    ModuleHeader* header() const;
    SegmentedControl* tabPicker() const { return picker_; }
    TabPane* pane() const { return pane_; }
    ClutterRemovals& removals() const { return *removals_; }

private:
    void showTab();

    AppModel& app_;
    Hooks hooks_;
    ClutterRemovals* removals_;
    ResultsHeader* header_;
    SegmentedControl* picker_;
    QVBoxLayout* root_;
    TabPane* pane_ = nullptr;
};

} // namespace brimvale

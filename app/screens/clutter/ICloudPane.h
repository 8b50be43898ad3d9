#pragma once

#include "clutter/ClutterTable.h"
#include "clutter/TabPane.h"
#include "clutter/TabResults.h"

namespace brimvale {

class ClutterRemovals;
class ModuleIntro;

// What the iCloud Downloads tab shows once its scan is done: the number and size of the
// downloaded files with "Scan Again"; the files in the sortable table (or "No large downloaded
// files"); the action bar that removes the local downloads.
class ICloudResults : public TabResults {
    Q_OBJECT
public:
    ICloudResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                  QWidget* parent = nullptr);

    ClutterTable* table() const { return table_; }

private:
    void refreshFiles();

    ClutterTable* table_;
};

// The iCloud Downloads tab: cloud-drive files also kept on this computer. Its scan has no Stop.
class ICloudPane : public TabPane {
    Q_OBJECT
public:
    ICloudPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
               QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    ICloudResults* results() const;

private:
    ICloudPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
               ModuleIntro* intro, QWidget* parent);

    ModuleIntro* intro_;
};

} // namespace brimvale

#pragma once

#include "clutter/ClutterTable.h"
#include "clutter/TabPane.h"

class QAbstractButton;
class QStackedLayout;

namespace brimvale {

class ClutterActionBar;
class ClutterRemovals;
class EmptyResult;
class ModuleIntro;
class TextView;

// What the iCloud Downloads tab shows once its scan is done: the number and size of the
// downloaded files with "Scan Again"; the files in the sortable table (or "No large downloaded
// files"); the action bar that removes the local downloads.
class ICloudResults : public QWidget {
    Q_OBJECT
public:
    ICloudResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                  QWidget* parent = nullptr);

    TextView* summary() const { return summary_; }
    QAbstractButton* scanAgainButton() const { return scanAgain_; }
    ClutterTable* table() const { return table_; }
    EmptyResult* emptyView() const { return empty_; }
    bool showsEmpty() const;
    ClutterActionBar* actionBar() const { return actionBar_; }

private:
    void refreshFiles();

    AppModel& app_;
    TextView* summary_;
    QAbstractButton* scanAgain_ = nullptr;
    QStackedLayout* body_;
    EmptyResult* empty_;
    ClutterTable* table_;
    ClutterActionBar* actionBar_;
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

#pragma once

#include "clutter/TabPane.h"
#include "clutter/TabResults.h"

class QComboBox;
class QAbstractButton;
class QStackedLayout;

namespace brimvale {

class ClutterRemovals;
class ClutterTable;
class ModuleIntro;
struct FileActions;

// What the Large & Old tab shows once its scan is done: the kind filter, the count and size of
// the files shown and "Scan Again"; the files in the sortable table (or "No large or old files");
// the action bar.
class LargeFilesResults : public TabResults {
    Q_OBJECT
public:
    LargeFilesResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                      QWidget* parent = nullptr);

    QComboBox* kindPicker() const { return kindPicker_; }
    ClutterTable* table() const { return table_; }

private:
    LargeFilesResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                      QComboBox* kindPicker, QWidget* parent);
    void refreshFiles();

    QComboBox* kindPicker_;
    ClutterTable* table_;
};

// The Large & Old tab: large files and files not opened for long in the home folder.
class LargeFilesPane : public TabPane {
    Q_OBJECT
public:
    LargeFilesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                   QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    LargeFilesResults* results() const;

private:
    LargeFilesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                   ModuleIntro* intro, QWidget* parent);
    void refreshIntro();

    AppModel& app_;
    ModuleIntro* intro_;
};

} // namespace brimvale

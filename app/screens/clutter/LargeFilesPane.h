#pragma once

#include "clutter/TabPane.h"

class QComboBox;
class QAbstractButton;
class QStackedLayout;

namespace brimvale {

class ClutterActionBar;
class ClutterRemovals;
class ClutterTable;
class EmptyResult;
class ModuleIntro;
class TextView;
struct FileActions;

// What the Large & Old tab shows once its scan is done: the kind filter, the count and size of
// the files shown and "Scan Again"; the files in the sortable table (or "No large or old files");
// the action bar.
class LargeFilesResults : public QWidget {
    Q_OBJECT
public:
    LargeFilesResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                      QWidget* parent = nullptr);

    QComboBox* kindPicker() const { return kindPicker_; }
    TextView* summary() const { return summary_; }
    QAbstractButton* scanAgainButton() const { return scanAgain_; }
    ClutterTable* table() const { return table_; }
    EmptyResult* emptyView() const { return empty_; }
    bool showsEmpty() const;
    ClutterActionBar* actionBar() const { return actionBar_; }

private:
    void refreshFiles();

    AppModel& app_;
    QComboBox* kindPicker_;
    TextView* summary_;
    QAbstractButton* scanAgain_ = nullptr;
    QStackedLayout* body_;
    EmptyResult* empty_;
    ClutterTable* table_;
    ClutterActionBar* actionBar_;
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

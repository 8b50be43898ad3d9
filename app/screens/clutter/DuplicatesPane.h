#pragma once

#include "clutter/ClutterTable.h"
#include "clutter/FolderChooser.h"
#include "clutter/TabPane.h"
#include "clutter/TabResults.h"

namespace brimvale {

class ClutterRemovals;
class DuplicateList;
class ModuleIntro;
class SecondaryButton;
class TextView;

// What the Duplicates tab shows once its scan is done: the number of sets and the space their
// extra copies take with "Scan Again"; the sets (or "No duplicates"); the action bar.
class DuplicatesResults : public TabResults {
    Q_OBJECT
public:
    DuplicatesResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                      QWidget* parent = nullptr);

    DuplicateList* list() const { return list_; }

private:
    void refreshSets();

    DuplicateList* list_;
};

// The Duplicates tab: byte-identical files in the folders the user chose (the home folder until
// then), the oldest copy of each set kept.
class DuplicatesPane : public TabPane {
    Q_OBJECT
public:
    DuplicatesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                   FolderChooser chooser = dialogFolderChooser(), QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    TextView* foldersText() const { return folders_; }
    SecondaryButton* chooseButton() const { return choose_; }
    DuplicatesResults* results() const;

    // Asks for the folders to compare; confirmed ones replace the folders, nothing starts.
    void chooseFolders();

private:
    struct IntroParts {
        QWidget* page;
        ModuleIntro* intro;
        TextView* folders;
        SecondaryButton* choose;
    };
    DuplicatesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                   FolderChooser chooser, IntroParts intro, QWidget* parent);
    static IntroParts makeIntro();
    void refreshFolders();

    AppModel& app_;
    FolderChooser chooser_;
    ModuleIntro* intro_;
    TextView* folders_;
    SecondaryButton* choose_;
};

} // namespace brimvale

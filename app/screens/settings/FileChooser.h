#pragma once

#include "screens/settings/SettingsHooks.h"

#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace brimvale {

// A modal chooser of several folders, or of several files and folders at once (which the
// platform's file dialog cannot do in one pass): a tree of the file system from the home folder,
// extended selection, Cancel and Open. Its icons and types are told by the files' names: browsing
// a folder reads none of its files.
class FileChooser : public QDialog {
    Q_OBJECT
public:
    FileChooser(SettingsHooks::Choose what, QWidget* parent = nullptr);

    // The full paths of the selected rows, in the tree's order.
    QStringList chosenPaths() const;
    QTreeView* tree() const { return tree_; }

    // Shows the chooser modally; the chosen paths, or none when it was not confirmed.
    static std::optional<QStringList> run(QWidget* parent, SettingsHooks::Choose what);

private:
    QFileSystemModel* model_;
    QTreeView* tree_;
};

} // namespace brimvale

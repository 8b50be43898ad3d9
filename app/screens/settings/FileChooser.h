#pragma once

#include "screens/settings/SettingsHooks.h"

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace brimvale {

// A modal chooser of several folders, or of several files and folders at once (which the
// platform's file dialog cannot do in one pass): a field showing the current item's path, where
// a typed path (absolute or from "~") is gone to with Return; a tree of the file system open at
// the home folder, names shown whole; extended selection, Cancel and Open. Its icons and types are
// told by the files' names: browsing a folder reads none of its files.
class FileChooser : public QDialog {
    Q_OBJECT
public:
    FileChooser(SettingsHooks::Choose what, QWidget* parent = nullptr);

    // The full paths of the selected rows, in the tree's order.
    QStringList chosenPaths() const;
    QTreeView* tree() const { return tree_; }
    QLineEdit* pathField() const { return path_; }

    // Shows the chooser modally; the chosen paths, or none when it was not confirmed.
    static std::optional<QStringList> run(QWidget* parent, SettingsHooks::Choose what);

private:
    // Unfolds the tree down to an existing path and makes it the current, selected item; false
    // when nothing is there.
    bool goTo(const QString& path);
    void goToTypedPath();

    QFileSystemModel* model_;
    QLineEdit* path_;
    QTreeView* tree_;
};

} // namespace brimvale

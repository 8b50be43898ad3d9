// The production chooser, driven without running it modally: which items it offers and the
// full paths of the chosen rows.
#include "screens/settings/FileChooser.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(FileChooserTest, OffersFilesOnlyWhenAskedAndGivesFullPaths) {
    const std::string home = ferrow::platform::Environment::current()->home;
    ferrow::testsupport::writeFile(home + "/chooser/notes.txt", "x");
    ferrow::testsupport::makeDirs(home + "/chooser/Folder");
    const QString parent = QString::fromStdString(home + "/chooser");

    for (const auto what :
         {SettingsHooks::Choose::folders, SettingsHooks::Choose::filesAndFolders}) {
        FileChooser chooser(what);
        auto* model = qobject_cast<QFileSystemModel*>(chooser.tree()->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(bool(model->filter() & QDir::Files),
                  what == SettingsHooks::Choose::filesAndFolders);
        EXPECT_EQ(chooser.tree()->selectionMode(), QAbstractItemView::ExtendedSelection);

        auto* open = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        chooser.tree()->clearSelection();
        EXPECT_FALSE(open->isEnabled()) << "nothing chosen, nothing to open";
        const QModelIndex folder = model->index(parent + QStringLiteral("/Folder"));
        const QModelIndex file = model->index(parent + QStringLiteral("/notes.txt"));
        chooser.tree()->selectionModel()->select(folder, QItemSelectionModel::Select |
                                                             QItemSelectionModel::Rows);
        chooser.tree()->selectionModel()->select(file, QItemSelectionModel::Select |
                                                           QItemSelectionModel::Rows);
        EXPECT_TRUE(open->isEnabled());
        EXPECT_TRUE(chooser.chosenPaths().contains(parent + QStringLiteral("/Folder")));
    }
}

} // namespace
} // namespace brimvale

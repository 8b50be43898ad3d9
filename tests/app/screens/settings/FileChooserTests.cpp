// The production chooser, driven without running it modally: which items it offers and the
// full paths of the chosen rows.
#include "screens/settings/FileChooser.h"

#include "app/screens/common/ChooserProbe.h"
#include "platform/Environment.h"
#include "support/AccessTimes.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The chooser opens at home: unfolded down to it, home chosen and its path in the field, names
// whole. A path typed into the field (from "~" too) is gone to with Return, which also presses
// Open; a path that names nothing chooses nothing and leaves the chooser open.
TEST(FileChooserTest, OpensAtHomeAndGoesToATypedPath) {
    const testsupport::ChooserHome home;
    ferrow::testsupport::makeDirs(home.folder().toStdString() + "/Projects/deep");
    const auto canonical = [](const QStringList& paths) {
        QStringList resolved;
        for (const QString& path : paths) {
            resolved << QDir(path).canonicalPath();
        }
        return resolved;
    };

    FileChooser chooser(SettingsHooks::Choose::filesAndFolders);
    chooser.show();
    QTreeView* tree = chooser.tree();
    const QModelIndex current = tree->currentIndex();
    EXPECT_EQ(canonical(chooser.chosenPaths()), QStringList{home.folder()});
    for (QModelIndex above = current.parent(); above.isValid(); above = above.parent()) {
        EXPECT_TRUE(tree->isExpanded(above)) << above.data().toString().toStdString();
    }
    EXPECT_EQ(QDir(chooser.pathField()->text()).canonicalPath(), home.folder());
    EXPECT_TRUE(testsupport::showsWholeNames(chooser));

    chooser.pathField()->setText(QStringLiteral("~/Projects/deep"));
    QTest::keyClick(chooser.pathField(), Qt::Key_Return);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(canonical(chooser.chosenPaths()), QStringList{home.folder() + "/Projects/deep"});

    chooser.setResult(QDialog::Rejected);
    chooser.show();
    chooser.pathField()->setText(home.folder() + QStringLiteral("/missing"));
    QTest::keyClick(chooser.pathField(), Qt::Key_Return);
    EXPECT_TRUE(chooser.chosenPaths().isEmpty());
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
}

// Browsing a folder shows its files with icons and type names, all told by their names: not one
// file is read, so none of them counts as used. The folder holds files whose names do not tell
// their type (a PDF, a program, a script) and a folder with its own icon settings.
TEST(FileChooserTest, BrowsingAFolderLeavesTheAccessTimesOfItsFiles) {
    using namespace ferrow::testsupport;
    const std::string home = ferrow::platform::Environment::current()->home;
    const std::string folder = home + "/browsed";
    makeDirs(folder);
    if (!readsMoveAccessTimes(folder)) {
        GTEST_SKIP() << folder << " is mounted without access times";
    }
    const std::vector<std::pair<std::string, std::string>> files{
        {"report.pdf", "%PDF-1.4\n"},
        {"report", "%PDF-1.4\n"},
        {"Editor", std::string("\177ELF\2\1\1\0\0\0\0\0\0\0\0\0", 16) + "AI\2"},
        {"backup-now", "#!/bin/sh\necho backing up\n"},
        {"Music/.directory", "[Desktop Entry]\nIcon=folder-music\n"},
    };
    for (const auto& [name, contents] : files) {
        writeFile(folder + "/" + name, contents);
        ageAccessTime(folder + "/" + name);
    }
    std::map<std::string, std::int64_t> before;
    for (const auto& [name, contents] : files) {
        before[name] = accessTime(folder + "/" + name);
    }

    FileChooser chooser(SettingsHooks::Choose::filesAndFolders);
    auto* model = qobject_cast<QFileSystemModel*>(chooser.tree()->model());
    ASSERT_NE(model, nullptr);
    const QString shown = QString::fromStdString(folder);
    const QModelIndex browsed = model->index(shown);
    chooser.tree()->expand(browsed);
    chooser.tree()->setCurrentIndex(browsed);
    chooser.resize(700, 500);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(browsed) == 5; }, 5000));
    // Every row's icon and type asked for, and time for the model's gatherer to answer.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500) {
        for (int row = 0; row < model->rowCount(browsed); ++row) {
            for (int column = 0; column < model->columnCount(browsed); ++column) {
                const QModelIndex cell = model->index(row, column, browsed);
                (void)model->data(cell, Qt::DecorationRole);
                (void)model->data(cell, Qt::DisplayRole);
            }
        }
        chooser.tree()->viewport()->repaint();
        QTest::qWait(100);
    }
    EXPECT_EQ(model->type(model->index(shown + QStringLiteral("/report.pdf"))),
              QStringLiteral("PDF document"));
    for (const auto& [name, contents] : files) {
        EXPECT_EQ(accessTime(folder + "/" + name), before[name]) << name;
    }
}

} // namespace
} // namespace brimvale

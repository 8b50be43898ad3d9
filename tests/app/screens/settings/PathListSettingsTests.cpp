// The Projects and Exclusions tabs: what they show, the chooser's answers merged sorted and
// without duplicates, removal, "Use Default Folders", and the stored form of both lists.
#include "screens/settings/PathListSettings.h"

#include "SettingsTestSupport.h"
#include "app/support/Waiting.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/text/TextView.h"
#include "platform/Environment.h"

#include "design/surfaces/SecondaryButton.h"
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::ScriptedChooser;

// Returns the environment's home folder as a QString, the prefix that rows show as "~".
QString home() {
    return QString::fromStdString(ferrow::platform::Environment::current()->home);
}

// Collects the text each row shows, where paths under home appear shortened to "~".
QStringList rowTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts << list.item(row)->text();
    }
    return texts;
}

class PathListTest : public ::testing::Test {
protected:
    template <typename Tab> std::unique_ptr<Tab> make() {
        // Each tab reads and writes the fixture's prefs and asks for paths through the scripted
        // chooser's choose hook instead of a real dialog.
        auto tab = std::make_unique<Tab>(*fixture.prefs, chooser.hooks().choose);
        testsupport::prepare(*tab, QSize(600, 400));
        return tab;
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void selectRow(PathListSettings& tab, int row) {
        QListWidget* list = tab.list();
        // Clicks at the centre of the row's visual rectangle, so the row is selected the way a
        // user would select it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Tells whether the key exists at all, which separates a stored empty list from a key that was
    // never written.
    bool stored(const char* key) const {
        return fixture.prefs->settings().contains(QString::fromLatin1(key));
    }

    AppFixture fixture;
    ScriptedChooser chooser;
};

TEST_F(PathListTest, ProjectsShowTheDefaultRootsUntilFoldersAreChosen) {
    auto tab = make<ProjectFolderSettings>();
    EXPECT_EQ(tab->explanation()->text(),
              QStringLiteral("Cleanup looks for old projects in your home folder and on other "
                             "local disks. Add folders to search only those."));
    // The explanation wraps and keeps every line.
    TextView* explanation = tab->explanation();
    // The height must be at least what the current width needs, so no wrapped line of the
    // explanation is cut off.
    EXPECT_GE(explanation->height(), explanation->heightForWidth(explanation->width()));
    ASSERT_GE(tab->list()->count(), 1);
    EXPECT_EQ(tab->list()->item(0)->text(), QStringLiteral("~"));
    EXPECT_TRUE(tab->useDefaultsButton()->isHidden());
    selectRow(*tab, 0);
    // The row shows "~", but selection returns the full home path.
    EXPECT_EQ(tab->selection(), home());
    EXPECT_FALSE(tab->removeButton()->isEnabled()) << "default roots cannot be removed";

    // Adding replaces the defaults shown: only the chosen folders, sorted by code point.
    chooser.answered = 0;
    chooser.answers = {QStringList{home() + QStringLiteral("/alpha"),
                                   home() + QStringLiteral("/Zeta"),
                                   QStringLiteral("/mnt/disk/src")}};
    click(tab->addButton());
    ASSERT_EQ(chooser.asked.size(), 1U);
    EXPECT_EQ(chooser.asked.front(), SettingsHooks::Choose::folders);
    // Sorting compares UTF-16 code units, so "Zeta" (Z is 0x5A) comes before "alpha" (a is 0x61).
    // Whether home sorts before "/mnt" depends on the home path: "/home/u" does, because 'h' <
    // 'm', which gives Zeta, alpha, /mnt/disk/src.
    const QStringList expected{QStringLiteral("/mnt/disk/src"), home() + QStringLiteral("/Zeta"),
                               home() + QStringLiteral("/alpha")};
    const QStringList sorted = home() < QStringLiteral("/mnt")
                                   ? QStringList{expected[1], expected[2], expected[0]}
                                   : expected;
    EXPECT_EQ(tab->paths(), sorted);
    EXPECT_EQ(fixture.prefs->stringList(QStringLiteral("projectRoots")), sorted);
    EXPECT_TRUE(rowTexts(*tab->list()).contains(QStringLiteral("~/Zeta")));
    EXPECT_EQ(tab->explanation()->text(),
              QStringLiteral("Cleanup looks for old projects only in these folders."));
    EXPECT_FALSE(tab->useDefaultsButton()->isHidden());

    // A folder already listed, and a cancelled chooser, change nothing.
    chooser.answered = 0;
    // There are two answers for two presses: a folder that is already listed, then nullopt, which
    // stands for a cancelled chooser.
    chooser.answers = {QStringList{home() + QStringLiteral("/alpha")}, std::nullopt};
    click(tab->addButton());
    click(tab->addButton());
    EXPECT_EQ(fixture.prefs->stringList(QStringLiteral("projectRoots")), sorted);

    // "Use Default Folders" stores an empty list (the key stays) and shows the defaults again.
    click(tab->useDefaultsButton());
    EXPECT_TRUE(stored("projectRoots"));
    EXPECT_TRUE(fixture.prefs->stringList(QStringLiteral("projectRoots")).isEmpty());
    // The scan options also see no roots, so the scan falls back to its default roots.
    EXPECT_TRUE(fixture.prefs->junkOptions().projectRoots.empty());
    EXPECT_EQ(tab->list()->item(0)->text(), QStringLiteral("~"));
    EXPECT_TRUE(tab->useDefaultsButton()->isHidden());
}

TEST_F(PathListTest, RemovingTheLastProjectFolderShowsTheDefaults) {
    fixture.prefs->set(QStringLiteral("projectRoots"),
                       QStringList{home() + QStringLiteral("/code")});
    auto tab = make<ProjectFolderSettings>();
    EXPECT_EQ(rowTexts(*tab->list()), QStringList{QStringLiteral("~/code")});
    // Nothing is selected yet, so Remove starts disabled.
    EXPECT_FALSE(tab->removeButton()->isEnabled());
    selectRow(*tab, 0);
    EXPECT_TRUE(tab->removeButton()->isEnabled());
    click(tab->removeButton());
    // Removing the row clears the selection, and the key stays stored as an empty list.
    EXPECT_EQ(tab->selection(), std::nullopt);
    EXPECT_TRUE(stored("projectRoots"));
    EXPECT_TRUE(fixture.prefs->stringList(QStringLiteral("projectRoots")).isEmpty());
    EXPECT_EQ(tab->list()->item(0)->text(), QStringLiteral("~"));
}

TEST_F(PathListTest, VolumesAreAskedOffTheGuiThreadAndMarkFoldersOnOtherDisks) {
    // A volume may be slow to answer (a network mount): the tab must not wait for it.
    std::atomic<bool> askedOnGuiThread{false};
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    // The volume query is replaced by one that records whether it ran on the GUI thread and
    // reports /mnt/disk as the only mounted volume.
    environment.mountedVolumes = [&askedOnGuiThread] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            askedOnGuiThread = true;
        }
        return std::vector<std::string>{"/mnt/disk"};
    };
    const ferrow::platform::ScopedEnvironment scoped(environment);
    fixture.prefs->set(
        QStringLiteral("projectRoots"),
        QStringList{home() + QStringLiteral("/code"), QStringLiteral("/mnt/disk/src")});
    auto tab = make<ProjectFolderSettings>();
    // Renders the row's icon at 16 by 16 so icons can be compared; a row that is not shown yields
    // a null image.
    const auto mark = [&tab](const QString& text) {
        const qsizetype row = rowTexts(*tab->list()).indexOf(text);
        return row < 0 ? QImage()
                       : tab->list()->item(static_cast<int>(row))->icon().pixmap(16, 16).toImage();
    };
    // Until the volumes answer, both folders show the folder mark; then the one on the other disk
    // shows the drive's.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return mark(QStringLiteral("/mnt/disk/src")) != mark(QStringLiteral("~/code")); }));
    EXPECT_FALSE(askedOnGuiThread);
}

TEST_F(PathListTest, ExclusionsTakeFilesAndFoldersAndKeepOrderOnRemoval) {
    auto tab = make<ExclusionSettings>();
    EXPECT_EQ(tab->explanation()->text(),
              QStringLiteral("Brimvale never proposes anything inside these folders."));
    EXPECT_EQ(tab->list()->count(), 0);
    EXPECT_FALSE(tab->removeButton()->isEnabled());

    const QString file = home() + QStringLiteral("/Movies/keep.mkv");
    chooser.answered = 0;
    // The answers are given out of order: a file and two /srv folders with b before a.
    chooser.answers = {QStringList{file, QStringLiteral("/srv/b"), QStringLiteral("/srv/a")}};
    click(tab->addButton());
    EXPECT_EQ(chooser.asked.front(), SettingsHooks::Choose::filesAndFolders);
    const QStringList all = fixture.prefs->stringList(QStringLiteral("exclusions"));
    // All three paths are stored sorted, the file is kept in full, and its row shows the "~" form.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(all.size(), 3);
    EXPECT_TRUE(all.contains(file)) << "stored in full";
    EXPECT_TRUE(rowTexts(*tab->list()).contains(QStringLiteral("~/Movies/keep.mkv")));

    // Row 1 of 3 is removed, and this assumes the rows are in the same order as the stored list.
    const int middle = 1;
    const QString removed = all[middle];
    selectRow(*tab, middle);
    click(tab->removeButton());
    QStringList kept = all;
    kept.removeAt(middle);
    EXPECT_EQ(fixture.prefs->stringList(QStringLiteral("exclusions")), kept);
    // Once the selected row is gone, nothing is selected, so Remove is disabled again.
    EXPECT_FALSE(tab->removeButton()->isEnabled());
}

TEST_F(PathListTest, ListsStartFromWhatIsStoredAndIgnoreOtherTypes) {
    // A stored integer is not a string list, so it is read as empty; the next Add writes a fresh
    // list holding only the chosen path.
    fixture.prefs->set(QStringLiteral("exclusions"), 42);
    auto tab = make<ExclusionSettings>();
    EXPECT_EQ(tab->list()->count(), 0);
    chooser.answered = 0;
    chooser.answers = {QStringList{QStringLiteral("/srv/x")}};
    click(tab->addButton());
    EXPECT_EQ(fixture.prefs->stringList(QStringLiteral("exclusions")),
              QStringList{QStringLiteral("/srv/x")});
}

} // namespace
} // namespace brimvale

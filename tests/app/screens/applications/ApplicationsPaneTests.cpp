// The Leftovers and Updates tabs of the Applications screen, driven through the real widgets.
#include "screens/applications/OrphanTable.h"
#include "screens/applications/OrphanTableModel.h"
#include "screens/applications/OrphansPane.h"
#include "screens/applications/UpdatesPane.h"

#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "common/CheckTableView.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/Reveal.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/fs/PathChecks.h"

#include <QDesktopServices>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using namespace testsupport;

using ApplicationsPaneTest = ApplicationsTest;

// The table row of a removed application's leftovers; -1 when they are not listed.
int rowOf(const OrphansPane& pane, const std::string& id) {
    // sourceOf gives a negative index for an id that is not listed; otherwise it is mapped to the
    // row that is shown.
    const OrphanTableModel* model = pane.table()->model();
    const int source = model->sourceOf(id);
    return source < 0 ? -1 : model->rowOfSource(source);
}

bool isChecked(const OrphansPane& pane, const std::string& id) {
    const OrphanTableModel* model = pane.table()->model();
    // Reads the check state of the row's check column.
    return model->index(rowOf(pane, id), CheckTableModel::checkColumn)
               .data(Qt::CheckStateRole)
               .value<Qt::CheckState>() == Qt::Checked;
}

// Clicks the check box of a row as the user does.
void clickCheck(const OrphansPane& pane, const std::string& id) {
    // Clicks the centre of the check cell's visual rect in the viewport, so the click goes through
    // the view's own mouse handling.
    CheckTableView* view = pane.table()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(pane.table()->model()->index(rowOf(pane, id),
                                                                    CheckTableModel::checkColumn))
                          .center());
}

TEST_F(ApplicationsPaneTest, LeftoversReviewSelectionAndRemoval) {
    // Another application of the maker "com.maker" is installed, so its gone tool is careful.
    apps.bundle("Suite", "com.maker.suite");
    const std::string careful = apps.libraryFolder("Caches/com.maker.oldtool", 8192);
    // The gone mixer has two entries, a cache folder and a preferences file; the careful tool has
    // one.
    const std::string cache = apps.libraryFolder("Caches/com.gone.mixer", 20000);
    const std::string prefs = apps.libraryFile("Preferences/com.gone.mixer.plist");
    ASSERT_TRUE(waitFor(model().scan()));
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));

    // The Trash button stays disabled while nothing is selected.
    EXPECT_FALSE(pane.trashButton()->isEnabled());
    ASSERT_GE(rowOf(pane, "com.maker.oldtool"), 0);
    clickCheck(pane, "com.maker.oldtool");
    // The model's selection follows the click on the box.
    EXPECT_EQ(model().removals().orphanSelection(), (std::set<std::string>{"com.maker.oldtool"}));
    EXPECT_TRUE(pane.trashButton()->isEnabled());

    // Select Review Items checks exactly the review groups: the careful one goes off.
    pane.reviewButton()->click();
    EXPECT_EQ(model().removals().orphanSelection(), (std::set<std::string>{"com.gone.mixer"}));
    EXPECT_FALSE(isChecked(pane, "com.maker.oldtool"));
    EXPECT_TRUE(isChecked(pane, "com.gone.mixer"));

    pane.trashButton()->click();
    EXPECT_FALSE(pane.trashButton()->isEnabled()); // until the removal is reported
    ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
    // Moved, not freed: the space comes back when the Trash is emptied.
    EXPECT_TRUE(state->toast()->message.startsWith(QStringLiteral("Moved ")));
    // Both of the mixer's files are gone, and the careful folder stays because it was unchecked.
    EXPECT_FALSE(ferrow::paths::exists(cache));
    EXPECT_FALSE(ferrow::paths::exists(prefs));
    EXPECT_TRUE(ferrow::paths::exists(careful));
    drain();
    // After the report the mixer's row is gone and the selection is empty, so Trash is disabled.
    // Check All stays enabled because the careful row remains.
    EXPECT_EQ(rowOf(pane, "com.gone.mixer"), -1);
    EXPECT_FALSE(pane.trashButton()->isEnabled());
    EXPECT_TRUE(pane.checkAllButtons()->checkAllButton()->isEnabled());
}

// A removal and a Put Back change the rows of the table in place: the same model, no reset, the
// row the keyboard is on and the checks of the other rows kept.
TEST_F(ApplicationsPaneTest, LeftoversChangeInPlaceOnRemovalAndPutBack) {
    apps.libraryFolder("Caches/com.gone.mixer", 20000);
    apps.libraryFolder("Caches/com.gone.editor", 12000);
    apps.libraryFolder("Caches/com.gone.viewer", 8192);
    ASSERT_TRUE(waitFor(model().scan()));
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));
    CheckTableView* view = pane.table()->view();
    // Kept so the test can show later that the view still uses this same model.
    const QAbstractItemModel* shown = view->model();
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    ASSERT_EQ(shown->rowCount(), 3);
    // A click on a box makes its row current: the keyboard is put on another row after it.
    const auto keyboardOnViewer = [&] {
        // Sets the keyboard onto column 1 of the viewer's row, so the current row is not the one
        // clicked.
        view->setCurrentIndex(shown->index(rowOf(pane, "com.gone.viewer"), 1));
    };

    clickCheck(pane, "com.gone.mixer");
    keyboardOnViewer();
    pane.trashButton()->click();
    ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
    drain();
    EXPECT_EQ(view->model(), shown);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(rowOf(pane, "com.gone.mixer"), -1);
    // Rows are ordered largest first (mixer, editor, viewer). Removing the mixer moves the viewer
    // up one row, yet the current row still points at it.
    EXPECT_EQ(pane.table()->model()->group(view->currentSourceRow()).id, "com.gone.viewer");

    clickCheck(pane, "com.gone.editor");
    keyboardOnViewer();
    const auto& history = state->engines().trash->history();
    ASSERT_FALSE(history.empty());
    // The newest record is the mixer removal; Put Back restores it and returns 1.
    EXPECT_EQ(waitFor(state->putBack(QString::fromStdString(history.front().id))), 1);
    drain();
    EXPECT_EQ(view->model(), shown);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(shown->rowCount(), 3);
    // Largest first still: the leftovers put back go back to the top.
    EXPECT_EQ(rowOf(pane, "com.gone.mixer"), 0);
    EXPECT_FALSE(isChecked(pane, "com.gone.mixer"));
    EXPECT_TRUE(isChecked(pane, "com.gone.editor"));
    EXPECT_FALSE(isChecked(pane, "com.gone.viewer"));
    // The mixer comes back unchecked; the editor's check and the model's selection are kept.
    EXPECT_EQ(model().removals().orphanSelection(), std::set<std::string>{"com.gone.editor"});
    EXPECT_EQ(pane.table()->model()->group(view->currentSourceRow()).id, "com.gone.viewer");
}

// A row's menu shows each of its files in its folder, Return the first; its box is named after
// the application and its size, and a careful group says why on its badge.
TEST_F(ApplicationsPaneTest, LeftoverRowsShowTheirFilesAndNameThemselves) {
    apps.bundle("Suite", "com.maker.suite");
    apps.libraryFolder("Caches/com.maker.oldtool", 8192);
    apps.libraryFolder("Caches/com.gone.mixer", 20000);
    apps.libraryFile("Preferences/com.gone.mixer.plist");
    ASSERT_TRUE(waitFor(model().scan()));
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));
    const OrphanTableModel* rows = pane.table()->model();
    const int mixer = rows->sourceOf("com.gone.mixer");
    ASSERT_GE(mixer, 0);
    // The mixer group's two files, in the order the menu and Return use them.
    const auto& files = rows->group(mixer).items;
    ASSERT_EQ(files.size(), 2u);

    // What was shown, recorded on the worker that shows it.
    std::mutex revealedLock;
    std::vector<std::string> revealed;
    // Replaces the reveal call for this scope. Paths are recorded under a mutex and reported as
    // shown in the file manager.
    const ScopedRevealCall recording([&](const std::string& path) {
        const std::scoped_lock lock(revealedLock);
        revealed.push_back(path);
        return ferrow::platform::RevealOutcome::shownInFileManager;
    });
    const auto revealedPaths = [&] {
        const std::scoped_lock lock(revealedLock);
        return revealed;
    };

    // The menu for the mixer's source index holds one action per file, each labelled with that
    // file's kind.
    const std::unique_ptr<QMenu> menu(pane.table()->contextMenu({mixer}));
    ASSERT_EQ(menu->actions().size(), 2);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(menu->actions().at(static_cast<qsizetype>(i))->text(),
                  QStringLiteral("Show %1 in Folder").arg(QString::fromStdString(files[i].kind)));
    }
    // Triggering the second action reveals files[1]; the reveal runs asynchronously, so the test
    // waits for it.
    menu->actions().at(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return revealedPaths().size() == 1; }));
    EXPECT_EQ(revealedPaths().front(), files[1].url);
    // An empty selection gives an empty menu.
    EXPECT_TRUE(std::unique_ptr<QMenu>(pane.table()->contextMenu({}))->isEmpty());

    CheckTableView* view = pane.table()->view();
    view->setFocus();
    view->setCurrentIndex(rows->index(rows->rowOfSource(mixer), 1));
    // Return reveals the first file of the current row, and Space then checks that row.
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return revealedPaths().size() == 2; }));
    EXPECT_EQ(revealedPaths().back(), files[0].url);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(model().removals().orphanSelection(), std::set<std::string>{"com.gone.mixer"});

    const QModelIndex box = rows->index(rows->rowOfSource(mixer), CheckTableModel::checkColumn);
    // The box's accessible text is "Select", the group id, and the size shown in the same row.
    EXPECT_EQ(box.data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Select com.gone.mixer, ") +
                  box.siblingAtColumn(OrphanTableModel::size).data().toString());
    const int careful = rows->rowOfSource(rows->sourceOf("com.maker.oldtool"));
    // The careful row's safety tooltip explains the caution; an ordinary group has no tooltip.
    EXPECT_TRUE(rows->index(careful, OrphanTableModel::safety)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Another app from this developer")));
    EXPECT_TRUE(rows->index(rows->rowOfSource(mixer), OrphanTableModel::safety)
                    .data(Qt::ToolTipRole)
                    .isNull());
}

TEST_F(ApplicationsPaneTest, NoLeftoversShowsTheEmptyResultAndTheBar) {
    // No scan has run, so the pane shows the empty result, and every button on the bar is
    // disabled.
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));
    auto* empty = pane.findChild<EmptyResult*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleView()->text(), QStringLiteral("No leftovers"));
    EXPECT_FALSE(pane.checkAllButtons()->checkAllButton()->isEnabled());
    EXPECT_FALSE(pane.checkAllButtons()->uncheckAllButton()->isEnabled());
    EXPECT_FALSE(pane.trashButton()->isEnabled());
}

// Receives the addresses the Update buttons open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // setUrlHandler calls the slot by its name "open", which is why this class needs Q_OBJECT and
    // the moc include at the end of the file.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(ApplicationsPaneTest, AFakeSourceAnswersOneNewerVersionAndThePaneShowsIt) {
    // Only Editor has an update feed.
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Notes", "com.example.notes");
    ASSERT_TRUE(waitFor(model().scan()));
    Gate answer;
    // The fake source blocks on the gate, so the scanning page can be checked before any answer
    // arrives.
    engine->updateSource = [&](const std::vector<ferrow::InstalledApp>& list,
                               const ferrow::ProgressHandler& progress) {
        answer.wait();
        progress({0.5, "Checking 1 of 1"});
        ferrow::UpdateCheckResult found;
        for (const auto& app : list) {
            if (app.name == "Editor") {
                found.updates.push_back(
                    {app, "2.0", "Developer", "https://example.com/editor-2.0.tgz"});
                // Only Editor is counted as checked and listed with an update.
                ++found.checked;
            }
        }
        return found;
    };
    UpdatesPane pane(state->apps().updates(), state->apps().inventory());
    prepare(pane, QSize(900, 500));
    EXPECT_EQ(pane.currentPage(), pane.intro());
    QTest::mouseClick(pane.intro()->button(), Qt::LeftButton, {},
                      pane.intro()->button()->rect().center());
    // The click on the intro's button starts the check, and the pane switches to the scanning page
    // while the source is blocked.
    EXPECT_EQ(pane.currentPage(), static_cast<QWidget*>(pane.scanning()));
    answer.open();
    ASSERT_TRUE(waitUntil([&] { return model().updates().phase().isDone(); }));
    drain();

    QStringList texts;
    for (auto* view : pane.currentPage()->findChildren<TextView*>()) {
        texts << view->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Editor")));
    // The update's line joins the installed and new versions with an arrow, then the source label.
    EXPECT_TRUE(texts.contains(QStringLiteral("1.0 \u2192 2.0 \u00B7 Developer")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Notes")));

    LinkCatcher catcher;
    // Routes https links to the catcher so the Update click opens nothing outside the test. The
    // handler is removed right after the click.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    auto* update = pane.currentPage()->findChild<SecondaryButton*>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), QStringLiteral("Update"));
    update->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("https://example.com/editor-2.0.tgz")}));
}

// A check that could not ask a source says which apps were not checked and why, and never that
// everything is up to date when nothing answered.
TEST_F(ApplicationsPaneTest, AppsWhoseSourceCouldNotBeAskedAreNotCheckedWithTheReason) {
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Notes", "com.example.notes", 8192, false, "https://example.com/notes.xml");
    ASSERT_TRUE(waitFor(model().scan()));
    // Finds an application in the scanned inventory by name. A missing name records a failure and
    // returns an empty record.
    const auto named = [&](const std::string& name) {
        for (const auto& app : model().inventory().apps()) {
            if (app.name == name) {
                return app;
            }
        }
        ADD_FAILURE() << name;
        return ferrow::InstalledApp{};
    };
    const struct {
        const char* name;
        // Each answer lists the updates, then the applications not checked with their reasons,
        // then the number checked.
        ferrow::UpdateCheckResult answer;
        QString title; // of the empty result; none when an update is listed
        QString says;
    } cases[] = {
        {"offline",
         {{},
          {{named("Editor"), "no network connection"}, {named("Notes"), "no network connection"}},
          0},
         QStringLiteral("Not checked"),
         QStringLiteral("Not checked: no network connection (Editor, Notes).")},
        {"one source answered",
         {{}, {{named("Notes"), "flatpak is not installed"}}, 1},
         QStringLiteral("No updates found"),
         QStringLiteral("Not checked: flatpak is not installed (Notes).")},
        {"an update and a failing feed",
         {{{named("Editor"), "2.0", "Developer", std::nullopt}},
          {{named("Notes"), "its update feed did not answer"}},
          1},
         QString(),
         QStringLiteral("Not checked: its update feed did not answer (Notes).")},
    };
    UpdatesPane pane(state->apps().updates(), state->apps().inventory());
    prepare(pane, QSize(900, 500));
    for (const auto& c : cases) {
        // The source is replaced for each case and answers with that case's fixed result.
        engine->updateSource = [&](const std::vector<ferrow::InstalledApp>&,
                                   const ferrow::ProgressHandler&) { return c.answer; };
        ASSERT_TRUE(waitFor(model().checkUpdates())) << c.name;
        drain();
        QStringList texts;
        for (auto* view : pane.currentPage()->findChildren<TextView*>()) {
            texts << view->text();
        }
        auto* empty = qobject_cast<EmptyResult*>(pane.currentPage());
        if (c.title.isEmpty()) {
            EXPECT_EQ(empty, nullptr) << c.name;
            EXPECT_TRUE(texts.join('\n').contains(c.says))
                << c.name << ": " << texts.join('|').toStdString();
        } else {
            ASSERT_NE(empty, nullptr) << c.name;
            EXPECT_EQ(empty->titleView()->text(), c.title) << c.name;
            // Nothing checked means the empty result is a failure. Any checked application means
            // it is the nothing-found result.
            EXPECT_EQ(empty->kind(), c.answer.checked == 0 ? EmptyResult::Kind::failure
                                                           : EmptyResult::Kind::nothingFound)
                << c.name;
            EXPECT_TRUE(empty->messageView()->text().contains(c.says))
                << c.name << ": " << empty->messageView()->text().toStdString();
        }
        // Whatever the case, no text on the page may claim that something is up to date.
        EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("up to date"), Qt::CaseInsensitive))
            << c.name;
    }
}

} // namespace
} // namespace brimvale

#include "ApplicationsPaneTests.moc"

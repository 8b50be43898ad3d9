// The Large & Old tab over the real finder: the table's order and sorting, the kind filter, checks
// kept by path through sorting and dropped by a rescan, the row actions, and the guard against a
// second removal.
#include "ClutterFixture.h"

#include "clutter/ClutterTable.h"
#include "clutter/ClutterTableModel.h"
#include "clutter/LargeFilesPane.h"
#include "common/CheckTableView.h"
#include "core/ByteFormat.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/BusySpinner.h"
#include "design/results/CheckAllButtons.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/Prefs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;
using Column = ClutterTableModel::ColumnIndex;

// Drives the Large & Old results through real input: header clicks, check-cell clicks and kind
// picks. results stays null until scanned() has run, and every helper dereferences it, so
// scanned() must come first.
struct LargeFixture : ClutterFixture {
    LargeFilesResults* results = nullptr;

    // Shows the screen, presses the intro's scan button, waits for the large tab's scan to end,
    // and only then fetches the results page, which exists only once the scan is done.
    void scanned() {
        show();
        press(pane<LargeFilesPane>()->intro()->button());
        waitDone(Tab::large);
        results = pane<LargeFilesPane>()->results();
        ASSERT_NE(results, nullptr);
    }
    // The model rows are in displayed order, after sorting and filtering, which is why rows() and
    // the row-based helpers below match what the user sees.
    ClutterTableModel& table() const { return *results->table()->model(); }
    // Collects the shown paths in order, so a test can compare whole orders after a sort or a
    // filter.
    std::vector<std::string> rows() const {
        std::vector<std::string> paths;
        for (int row = 0; row < table().rowCount(); ++row) {
            paths.push_back(table().fileAtRow(row).url);
        }
        return paths;
    }
    // Clicks the middle of the column's header section; sectionViewportPosition is relative to the
    // viewport, which is where the click is sent. drain() runs before the caller reads the
    // reordered rows.
    void clickHeading(int column) const {
        QHeaderView* header = results->table()->view()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, {x, header->height() / 2});
        drain();
    }
    // Clicks the centre of the check cell of a displayed row. There is no drain here, because the
    // tests read the selection right after the click.
    void clickBox(int row) const {
        CheckTableView* view = results->table()->view();
        const QRect cell = view->visualRect(table().index(row, Column::check));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's pick, so the
    // signal is emitted by hand to reach the pane's handler as a real pick would.
    void pickKind(int index) const {
        QComboBox* picker = results->kindPicker();
        picker->setCurrentIndex(index);
        emit picker->activated(index);
        drain();
    }
};

TEST(LargeFilesPane, ListsLargestFirstAndSortsByLastAccessOrSize) {
    LargeFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    // Largest first; the three equal copies keep the finder's order among themselves.
    const auto shown = fixture.rows();
    ASSERT_EQ(shown.size(), 6U);
    EXPECT_EQ((std::vector<std::string>(shown.begin(), shown.begin() + 3)),
              (std::vector<std::string>{files.video, files.song, files.document}));
    // The summary adds up all six sizes: 3 + 2 + 1.5 + 3 × 1.25 = 10.25 MiB.
    EXPECT_EQ(fixture.results->summary()->text(),
              QStringLiteral("6 files · ") +
                  bytes(3 * MiB + 2 * MiB + 3 * MiB / 2 + 3 * (MiB + MiB / 4)));
    EXPECT_FALSE(fixture.results->showsEmpty());

    // "Last opened" shows the later date but sorts by the last access alone: the video, changed
    // two days ago and last read forty days ago, comes first.
    const int videoRow = 0;
    // The video is row 0 because the list starts largest first.
    EXPECT_EQ(fixture.table()
                  .data(fixture.table().index(videoRow, Column::lastOpened), Qt::DisplayRole)
                  .toString(),
              QStringLiteral("2 days ago"));
    // A first click on a new heading sorts ascending, so the oldest last access leads.
    fixture.clickHeading(Column::lastOpened);
    EXPECT_EQ(fixture.rows(), (std::vector<std::string>{files.video, files.original, files.document,
                                                        files.song, files.copy, files.otherCopy}));
    // A second click on the same heading reverses the order, so otherCopy, which came last, now
    // comes first.
    fixture.clickHeading(Column::lastOpened);
    EXPECT_EQ(fixture.rows().front(), files.otherCopy);

    // Size: a new heading starts smallest first, again reverses it.
    fixture.clickHeading(Column::size);
    EXPECT_EQ(fixture.rows().back(), files.video);
    fixture.clickHeading(Column::size);
    EXPECT_EQ(fixture.rows().front(), files.video);

    // Name sorts by the file names; Kind does not sort.
    fixture.clickHeading(Column::name);
    std::vector<std::string> names;
    for (const std::string& path : fixture.rows()) {
        // rfind returns npos when there is no slash, and npos + 1 wraps to 0, so such a path would
        // be kept whole.
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"notes.pdf", "report.bin", "report.bin",
                                               "report.bin", "song.flac", "trip.mov"}));
    const auto byName = fixture.rows();
    // Clicking Kind must leave both the rows and the sort column unchanged.
    fixture.clickHeading(Column::kind);
    EXPECT_EQ(fixture.rows(), byName);
    EXPECT_EQ(fixture.table().sortColumn(), Column::name);
}

TEST(LargeFilesPane, TheKindFilterNarrowsTheListAndCheckAllButNotTheChecks) {
    LargeFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    // The song is checked before filtering, so the test can show that a check hidden by the filter
    // survives it.
    fixture.clutter().setChecked(files.song, true);

    fixture.pickKind(1); // Video
    EXPECT_EQ(fixture.clutter().largeFiles().kindFilter(), ferrow::ClutterFile::Kind::video);
    EXPECT_EQ(fixture.rows(), (std::vector<std::string>{files.video}));
    EXPECT_EQ(fixture.results->summary()->text(), QStringLiteral("1 file · ") + bytes(3 * MiB));
    // The hidden song stays checked and counted; Check All adds only the video.
    ClutterActionBar* bar = fixture.results->actionBar();
    fixture.press(bar->checkAll()->checkAllButton());
    EXPECT_EQ(fixture.clutter().selected(), (std::set<std::string>{files.song, files.video}));
    // Two selected files total 2 MiB (song) + 3 MiB (video) = 5 MiB, including the song the filter
    // hides.
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("2 selected · ") + bytes(5 * MiB));
    drain();
    // After the layout settles, the label is at least as wide as its size hint, so the longer
    // selection text is not clipped.
    EXPECT_GE(bar->selectionText()->width(), bar->selectionText()->sizeHint().width());
    // Uncheck All clears only the visible video, and the hidden song stays checked.
    fixture.press(bar->checkAll()->uncheckAllButton());
    EXPECT_EQ(fixture.clutter().selected(), (std::set<std::string>{files.song}));

    fixture.pickKind(6); // Disk: nothing of that kind
    EXPECT_TRUE(fixture.results->showsEmpty());
    // An empty filtered list shows a zero count and zero bytes, while the selection line below
    // still counts the hidden song's 2 MiB.
    EXPECT_EQ(fixture.results->summary()->text(), QStringLiteral("0 files · ") + bytes(0));
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("1 selected · ") + bytes(2 * MiB));

    fixture.pickKind(0); // All kinds
    EXPECT_FALSE(fixture.results->showsEmpty());
    EXPECT_EQ(fixture.rows().size(), 6U);
    // The filter is the model's: a new pane shows it again.
    fixture.pickKind(5); // Document
    // Switching tabs away and back builds a new results page, which must restore its picker and
    // its one Document row from the model's filter.
    fixture.pickTab(1);
    fixture.pickTab(0);
    LargeFilesResults* again = fixture.pane<LargeFilesPane>()->results();
    EXPECT_EQ(again->kindPicker()->currentText(), QStringLiteral("Document"));
    EXPECT_EQ(again->table()->model()->rowCount(), 1);
}

TEST(LargeFilesPane, ChecksFollowTheirFilesThroughSortingAndARescanDropsVanishedOnes) {
    LargeFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    // Row 1 is the song because it is the second largest (3 MiB video, then 2 MiB song).
    ASSERT_EQ(fixture.table().fileAtRow(1).url, files.song);
    fixture.clickBox(1);
    EXPECT_EQ(fixture.clutter().selected(), (std::set<std::string>{files.song}));
    fixture.clickHeading(ClutterTableModel::lastOpened);
    // After re-sorting, exactly the row now holding the song is checked, so checks are tied to
    // paths and not to row numbers.
    for (int row = 0; row < fixture.table().rowCount(); ++row) {
        const bool checked = fixture.table().data(fixture.table().index(row, Column::check),
                                                  Qt::CheckStateRole) == Qt::Checked;
        EXPECT_EQ(checked, fixture.table().fileAtRow(row).url == files.song) << row;
    }
    ClutterActionBar* bar = fixture.results->actionBar();
    EXPECT_EQ(bar->selectionText()->text(), QStringLiteral("1 selected · ") + bytes(2 * MiB));

    // The song is deleted elsewhere; the rescan no longer lists it and its check goes.
    std::filesystem::remove(files.song);
    // Scan Again runs the finder again, and the song it no longer finds takes its check with it.
    fixture.press(fixture.results->scanAgainButton());
    fixture.waitDone(Tab::large);
    EXPECT_TRUE(fixture.clutter().selected().empty());
    LargeFilesResults* fresh = fixture.pane<LargeFilesPane>()->results();
    EXPECT_EQ(fresh->table()->model()->rowCount(), 5);
    // A new results page starts largest first again.
    EXPECT_EQ(fresh->table()->model()->sortColumn(), Column::size);
    EXPECT_EQ(fresh->actionBar()->selectionText()->text(),
              QStringLiteral("0 selected · ") + bytes(0));
    // With nothing checked, Move to Trash stays disabled on the new page.
    EXPECT_FALSE(fresh->actionBar()->removeButton()->isEnabled());
}

TEST(LargeFilesPane, MoveToTrashIsOffUntilItsRemovalIsReported) {
    LargeFixture fixture;
    fixture.scanned();
    const auto& files = fixture.files;
    fixture.clutter().setChecked(files.video, true);
    ClutterActionBar* bar = fixture.results->actionBar();
    ASSERT_TRUE(bar->removeButton()->isEnabled());
    EXPECT_EQ(bar->removeButton()->text(), QStringLiteral("Move to Trash"));

    // Setting the hold keeps the move pending until open() is called, which lets the test observe
    // the busy state.
    fixture.trash->holdTrash.emplace();
    fixture.pressPrimary(bar->removeButton());
    // While the removal runs, the button is disabled and the spinner is shown.
    EXPECT_FALSE(bar->removeButton()->isEnabled());
    EXPECT_TRUE(bar->spinner()->isVisible());
    fixture.screen->removals().remove(Tab::large); // a second press does nothing
    fixture.trash->holdTrash->open();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    drain();
    // Only one move happened, so the second removal request started nothing.
    EXPECT_EQ(fixture.trash->moves.load(), 1);
    EXPECT_FALSE(ClutterFixture::exists(files.video));
    EXPECT_TRUE(fixture.clutter().selected().empty());
    EXPECT_EQ(fixture.table().rowCount(), 5);
    EXPECT_FALSE(bar->removeButton()->isEnabled()); // nothing checked any more
    EXPECT_FALSE(bar->spinner()->isVisible());
    // Checking a file again re-enables the button once the earlier removal is done.
    fixture.clutter().setChecked(files.song, true);
    EXPECT_TRUE(bar->removeButton()->isEnabled());
}

// A move that stops with an error instead of an outcome says so, and the button comes back.
TEST(LargeFilesPane, AMoveThatStopsWithAnErrorSaysSoAndTheButtonComesBack) {
    LargeFixture fixture;
    fixture.scanned();
    fixture.clutter().setChecked(fixture.files.video, true);
    ClutterActionBar* bar = fixture.results->actionBar();
    // The fake trash ends the move with this error instead of an outcome.
    fixture.trash->failWith = "the volume went away";

    fixture.pressPrimary(bar->removeButton());
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    // The toast wraps the error text in a fixed sentence that ends with a full stop.
    EXPECT_EQ(fixture.state->toast()->message,
              QStringLiteral("The removal stopped unexpectedly: the volume went away."))
        << fixture.state->toast()->message.toStdString();
    EXPECT_TRUE(fixture.state->toast()->isError);
    drain();
    EXPECT_TRUE(ClutterFixture::exists(fixture.files.video));
    // No removal is left pending, so a later press can start a new one.
    EXPECT_FALSE(fixture.screen->removals().pending());
    EXPECT_TRUE(bar->removeButton()->isEnabled());
    EXPECT_FALSE(bar->spinner()->isVisible());
}

TEST(LargeFilesPane, RowsOfferShowInFolderAndOpenAndADoubleClickOrReturnShowsTheFile) {
    LargeFixture fixture;
    fixture.scanned();
    ClutterTable* table = fixture.results->table();
    // contextMenu takes source rows, so displayed row 1 (the song) is mapped first; the caller
    // owns the returned menu.
    const int songSource = table->model()->sourceRow(1);
    std::unique_ptr<QMenu> menu(table->contextMenu({songSource}));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Show in Folder"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Open"));
    // Each action records its path in the fixture's revealed and opened lists, which the next
    // lines read.
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    EXPECT_EQ(fixture.revealed, std::vector<std::string>{fixture.files.song});
    EXPECT_EQ(fixture.opened, std::vector<std::string>{fixture.files.song});
    // With no rows given, the menu has no actions.
    EXPECT_TRUE(std::unique_ptr<QMenu>(table->contextMenu({}))->isEmpty());

    CheckTableView* view = table->view();
    const QRect cell = view->visualRect(table->model()->index(0, Column::name));
    // A double click is a press and release followed by the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // A double click on the video reveals it; it does not open it.
    EXPECT_EQ(fixture.revealed.back(), fixture.files.video);

    // From the keyboard: Return on the current row shows it, the Menu key opens its menu.
    QApplication::setActiveWindow(fixture.screen.get());
    view->setFocus(Qt::TabFocusReason);
    // The earlier clicks made row 0 current, so Down moves to row 1, the song.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(fixture.revealed.back(), fixture.files.song);
    // Shift+F10 asks for the context menu from the keyboard; it appears as the active popup.
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->actions().size(), 2);
    // The first Down highlights Show in Folder and the second highlights Open, which Return then
    // triggers.
    QTest::keyClick(shown, Qt::Key_Down);
    QTest::keyClick(shown, Qt::Key_Down);
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_EQ(fixture.opened.back(), fixture.files.song);
}

TEST(LargeFilesPane, OldFilesAreListedUnderTheLargeFileLimit) {
    LargeFixture fixture;
    // The large-file limit is 50 MB and the old-file threshold is 30 days.
    fixture.app.prefs->set(QStringLiteral("largeFileMB"), 50);
    fixture.app.prefs->set(QStringLiteral("oldFileDays"), 30);
    using std::chrono::days;
    // At 11 MiB this file is under the 50 MB limit, so only its 400-day age can list it; the
    // two-day-old twin of the same size must not appear.
    const std::string old =
        fixture.file("Documents/old-backup.tar", 11 * MiB, days(400), days(400));
    fixture.file("Documents/new-backup.tar", 11 * MiB, days(2), days(2));
    fixture.scanned();
    EXPECT_EQ(fixture.rows(), std::vector<std::string>{old});
    // The .tar file is shown as an Archive.
    EXPECT_EQ(
        fixture.table().data(fixture.table().index(0, Column::kind), Qt::DisplayRole).toString(),
        QStringLiteral("Archive"));
    // An age of 400 days is shown as "1 year ago".
    EXPECT_EQ(fixture.table()
                  .data(fixture.table().index(0, Column::lastOpened), Qt::DisplayRole)
                  .toString(),
              QStringLiteral("1 year ago"));
}

} // namespace
} // namespace brimvale

/*
 * Exercises the Trasher's removal history: how records are written, capped and ordered, and how
 * the history lock holds up against threads, another process and odd files in the lock's or
 * history's place. It also covers setting an undecodable history aside, and Put Back with its
 * outcomes, progress reports and refusals. The History fixture builds on TrasherTest, which
 * provides trasher(), historyFile(), homeTrash() and work(). A typical test makes items, moves
 * them with platform::moveToTrash or trasher().trash, records them, then calls putBack or
 * putBackWithReasons. It then compares the returned outcome, the files on disk and the re-read
 * history. Table-driven tests rebuild their folders for each case and tear them down afterwards,
 * so leftovers from one case cannot satisfy the next.
 */
#include "engine/host/trash/TrashTestFixture.h"
#include "host/trash/TrashIdentity.h"
#include "host/trash/Trasher.h"
#include "platform/HomePaths.h"
#include "platform/trash/MoveToTrash.h"
#include "platform/trash/TrashFolders.h"
#include "support/FailurePrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::present;
using testsupport::readFile;
using testsupport::testHome;
using testsupport::writeFile;

// Works on its own copy of the text. The cast to unsigned char keeps std::toupper defined for
// bytes above 127. Used to check that record ids come out upper-case.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Counterpart of upper, used to show that Put Back finds a record whose id is given in lower case.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fixture for the history tests, adding a helper that makes a real Trash entry and one that lists
// the history's folder.
class History : public testsupport::TrasherTest {
protected:
    // Moves a file made for the test to the Trash and gives its history entry.
    CleanRecord::Entry trashed(const std::string& path, const std::string& contents) {
        // The file is created fresh, so the entry's size below is exactly the byte count of
        // contents: "first" gives 5.
        writeFile(path, contents);
        std::error_code error;
        const auto moved = platform::moveToTrash(path, error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(moved) << error.message();
        // When the move failed, the entry still comes back with no Trash location, so the calling
        // test goes on and its own checks fail.
        return {path, moved ? std::optional(moved->location) : std::nullopt,
                static_cast<std::int64_t>(contents.size())};
    }

    // The files beside the history, its lock file left out.
    std::vector<std::string> filesBeside() const {
        std::vector<std::string> names;
        // Walks the folder that holds the history file, so set-aside copies made beside it are
        // counted too.
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(historyFile()).parent_path())) {
            // The lock file is left out so that the counts reflect only the history and its
            // set-aside copies, whether or not a lock file exists.
            if (entry.path() != Trasher::historyLockURL()) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Sorting fixes the order: "history.json" is a prefix of every "history.json.unreadable-…"
        // name, so it always sorts first.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Recording an empty entry list gives no id, creates no history file and leaves history() empty.
TEST_F(History, RecordingNothingWritesNothing) {
    EXPECT_FALSE(trasher().record("Cleanup", {}));
    EXPECT_FALSE(present(historyFile()));
    EXPECT_TRUE(trasher().history().empty());
}

// Fifty-one records against a cap of fifty: R0, the oldest, is the one dropped, so the
// newest-first list runs from R50 down to R1.
TEST_F(History, KeepsTheNewestFiftyRecordsNewestFirst) {
    std::vector<std::string> ids;
    for (int i = 0; i < 51; ++i) {
        // The entry's size is i, so each record is told apart by its title as well as its size.
        const auto id = trasher().record("R" + std::to_string(i), {{"/x", std::nullopt, i}});
        ASSERT_TRUE(id);
        ids.push_back(*id);
    }
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 50u);
    EXPECT_EQ(records.front().title, "R50");
    EXPECT_EQ(records.front().id, ids.back());
    EXPECT_EQ(records.back().title, "R1");
    for (const CleanRecord& record : records) {
        // No surviving record carries the id of the first one recorded.
        EXPECT_NE(record.id, ids.front());
        // Each id is 36 characters long and already upper-case.
        EXPECT_EQ(record.id.size(), 36u);
        EXPECT_EQ(record.id, upper(record.id));
    }
}

// Four threads write ten records each into one history. The total of 40 stays under the cap of 50,
// so every record must survive; a lost update from overlapping writes would show as fewer than 40.
TEST_F(History, RemovalsRecordingAtOnceAllKeepTheirRecords) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(trasher().record("T" + std::to_string(t), {{"/x", std::nullopt, 1}}));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(trasher().history().size(), 40u);
}

// Another process writing the same history at the same time (a second instance of the
// application) keeps every record of its own, and this one keeps all of its.
TEST_F(History, ProcessesRecordingAtOnceAllKeepTheirRecords) {
    // Two processes at 25 records each make exactly 50, the cap, so no record may be dropped and
    // every one must be present afterwards.
    constexpr int perProcess = 25;
    // A pipe serves as a start gate: the child blocks in read until the parent writes a byte.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    // The child works on a copy of the fixture, so its trasher() writes to the same history file
    // as the parent's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(gate[1]);
        char go = 0;
        // If the gate read fails, started is false and the child reports failure through its exit
        // code, though it still records.
        const bool started = ::read(gate[0], &go, 1) == 1;
        bool recorded = started;
        for (int i = 0; i < perProcess; ++i) {
            // record is called before the && so that it still runs after an earlier failure; with
            // the operands swapped, a false recorded would skip every remaining call.
            recorded = trasher().record("Child", {{"/x", std::nullopt, i}}).has_value() && recorded;
        }
        // std::_Exit ends the child without running exit handlers or the destructors copied from
        // the parent, such as the fixture's teardown.
        std::_Exit(recorded ? 0 : 1);
    }
    ::close(gate[0]);
    // Both start together, so that their writes overlap.
    EXPECT_EQ(::write(gate[1], "g", 1), 1);
    ::close(gate[1]);
    // The parent records under "Parent" with sizes 0 through 24, overlapping in time with the
    // child's writes.
    for (int i = 0; i < perProcess; ++i) {
        EXPECT_TRUE(trasher().record("Parent", {{"/y", std::nullopt, i}}));
    }
    int status = 0;
    // The child is reaped before the history is read, so all of its writes have finished.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED is false if a signal killed the child, and that case fails here rather than
    // reading a meaningless status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Each process used sizes 0 through 24 under its own title. Twenty-five distinct sizes per
    // title therefore proves every record is present, and a record written twice would not raise
    // the count.
    std::map<std::string, std::set<std::int64_t>> sizes;
    for (const CleanRecord& record : trasher().history()) {
        // Every record holds exactly the one entry it was made with.
        ASSERT_EQ(record.entries.size(), 1u);
        sizes[record.title].insert(record.entries[0].size);
    }
    EXPECT_EQ(sizes["Child"].size(), static_cast<std::size_t>(perProcess));
    EXPECT_EQ(sizes["Parent"].size(), static_cast<std::size_t>(perProcess));
}

// Something else in the lock file's place neither stops the history being written, nor is waited
// on, nor leads the lock file elsewhere through a link.
TEST_F(History, ALockFileThatIsNoRegularFileStillLetsTheRecordBeWritten) {
    // The path where the history's lock file lives; each case puts something other than a regular
    // file there.
    const std::string lockFile = Trasher::historyLockURL();
    // Target of the link case. It must still be absent afterwards, showing that no lock file was
    // created through the link.
    const std::string outside = work() + "/outside";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The three cases: a folder, a named pipe and a symbolic link, each put in the lock file's
    // place.
    const std::vector<Case> cases{
        {"a folder", [&] { testsupport::makeDirs(lockFile); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }},
        {"a link", [&] { ASSERT_EQ(::symlink(outside.c_str(), lockFile.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty history folder, so the one record checked below is this
        // case's own.
        testsupport::removeTree(std::filesystem::path(historyFile()).parent_path());
        testsupport::makeDirs(std::filesystem::path(historyFile()).parent_path());
        // The work folder is made so that the link's target could be created if anything wrote
        // through the link.
        testsupport::makeDirs(work());
        c.make();

        // Recording must still succeed with the odd lock file in place.
        const auto id = trasher().record("Cleanup", {{"/x", std::nullopt, 1}});
        ASSERT_TRUE(id);
        const auto records = trasher().history();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, *id);
        EXPECT_FALSE(present(outside));
        // The object in the lock's place is left where it was, not replaced.
        EXPECT_TRUE(present(lockFile));
        // Removed before the next case puts a different kind of object in its place.
        testsupport::removeTree(lockFile);
    }
}

// A process that stopped while holding the history's lock is waited on only a while: then each
// removal is refused whole with the reason (nothing moves, the history stays as it was), and Put
// Back changes nothing either. Once the holder is gone, the same removal goes through.
TEST_F(History, AHistoryHeldByAStoppedProcessRefusesRemovalsAndMovesNothing) {
    // An earlier removal whose item really lies in the Trash. Deleting it for good and putting it
    // back both have something to act on.
    const CleanRecord::Entry earlier = trashed(work() + "/earlier.txt", "earlier");
    ASSERT_TRUE(earlier.trashed);
    const auto earlierID = trasher().record("Earlier", {earlier});
    ASSERT_TRUE(earlierID);
    const std::string kept = work() + "/kept.txt";
    writeFile(kept, "kept");
    // The history's exact text, compared byte for byte after each refused call.
    const std::string historyBefore = readFile(historyFile());

    // Holds the history's lock from a stopped process until release() is called.
    testsupport::HistoryHeldByStoppedProcess holder(std::chrono::milliseconds(300));
    struct Case {
        const char* name;
        std::function<CleanOutcome()> remove;
        std::string stays; // the item, still where it was
        const char* contents;
    };
    // One removal to the Trash and one deletion for good, so that both paths through the history
    // lock are checked.
    const std::vector<Case> cases{
        {"to the Trash",
         [&] {
             // The size 4 matches the four bytes of "kept".
             return trasher().trash({{kept, 4}}, "Clutter");
         },
         kept, "kept"},
        {"for good",
         [&] {
             // Deletes the earlier item for good straight from its Trash location, giving its size
             // as the seven bytes of "earlier".
             return trasher().deletePermanently({{*earlier.trashed, 7}}, "Trash");
         },
         *earlier.trashed, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CleanOutcome outcome = c.remove();
        // With the lock unobtainable, the removal is refused as a whole: nothing counted, one busy
        // failure with the fixed reason, and no record id.
        EXPECT_EQ(outcome.removedCount, 0);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].kind, FailureKind::busy);
        EXPECT_EQ(outcome.failures[0].reason, Trasher::historyBusyReason);
        EXPECT_FALSE(outcome.recordID);
        // The item is unmoved and still holds its contents.
        EXPECT_EQ(readFile(c.stays), c.contents);
        EXPECT_EQ(readFile(historyFile()), historyBefore);
    }
    // Put Back meets the same busy lock and restores nothing.
    const Trasher::PutBackOutcome putBack = trasher().putBackWithReasons(*earlierID);
    EXPECT_EQ(putBack.restored, 0);
    ASSERT_EQ(putBack.failures.size(), 1u);
    EXPECT_EQ(putBack.failures[0].kind, FailureKind::busy);
    // The earlier item's original place is still empty, so nothing was moved back.
    EXPECT_FALSE(present(earlier.original));
    EXPECT_EQ(readFile(historyFile()), historyBefore);

    // Once the holder lets go, the identical removal goes through.
    holder.release();
    const CleanOutcome outcome = trasher().trash({{kept, 4}}, "Clutter");
    EXPECT_EQ(outcome.removedCount, 1) << testing::PrintToString(outcome.failures);
    EXPECT_FALSE(present(kept));
    EXPECT_TRUE(outcome.recordID);
    // Two records: "Earlier" plus the one just written.
    EXPECT_EQ(trasher().history().size(), 2u);
}

TEST_F(History, AnUndecodableHistoryIsSetAsideBeforeTheNextRecord) {
    // The second record lacks a title, yet history() reads nothing at all, not even the complete
    // first record. A single bad record makes the whole file undecodable.
    const std::string corrupt =
        R"([{"id":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1,"title":"Old","entries":[]},)"
        R"({"id":"1A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D","date":1,"entries":[]}])";
    writeFile(historyFile(), corrupt);
    EXPECT_TRUE(trasher().history().empty());
    // Put Back cannot find the first record's id, since none of the file is decoded.
    EXPECT_EQ(trasher().putBack("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"), 0);
    // Neither reading the history nor the failed Put Back touches the undecodable file.
    EXPECT_EQ(readFile(historyFile()), corrupt);

    // Writing a record moves the undecodable file aside first, so the new history holds only this
    // record.
    const auto id = trasher().record("New", {{"/x", std::nullopt, 1}});
    ASSERT_TRUE(id);
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, *id);

    const auto names = filesBeside();
    // Exactly two files: the new history and one set-aside copy whose name starts with
    // "history.json.unreadable-".
    ASSERT_EQ(names.size(), 2u) << names.size();
    EXPECT_EQ(names[0], "history.json");
    EXPECT_TRUE(names[1].starts_with("history.json.unreadable-")) << names[1];
    // The set-aside copy holds the old text unchanged.
    EXPECT_EQ(readFile(std::filesystem::path(historyFile()).parent_path() / names[1]), corrupt);

    // A second corrupt file on the same clock second gets its own name beside the first.
    writeFile(historyFile(), "not json");
    ASSERT_TRUE(trasher().record("Newer", {{"/y", std::nullopt, 1}}));
    // The second set-aside copy did not overwrite the first, so three files now sit beside each
    // other.
    EXPECT_EQ(filesBeside().size(), 3u);
}

TEST_F(History, PutBackRestoresEveryItemAndDropsTheRecord) {
    // Two items with the same file name but different folders; the Trash has to give them
    // different names.
    const auto first = trashed(work() + "/a/same.txt", "first");
    const auto second = trashed(work() + "/b/deep/same.txt", "second");
    ASSERT_NE(first.trashed, second.trashed);
    std::filesystem::remove_all(work() + "/b"); // its parent folders are made again
    const auto id = trasher().record("Cleanup", {first, second});
    ASSERT_TRUE(id);
    const auto other = trasher().record("Other", {{"/x", std::nullopt, 1}});

    // Both items go back, and the count returned is 2.
    EXPECT_EQ(trasher().putBack(*id), 2);
    EXPECT_EQ(readFile(work() + "/a/same.txt"), "first");
    EXPECT_EQ(readFile(work() + "/b/deep/same.txt"), "second");
    // Their Trash copies are gone, so the items were moved back rather than copied.
    EXPECT_FALSE(present(*first.trashed));
    EXPECT_FALSE(present(*second.trashed));
    // The info folder is empty, so each item's ".trashinfo" was removed along with it.
    const auto infos = std::filesystem::directory_iterator(homeTrash() + "/info");
    EXPECT_EQ(std::distance(begin(infos), end(infos)), 0);
    // Only the other record remains; a fully restored record is dropped.
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, *other);
    // A second Put Back of the dropped record finds nothing and returns 0.
    EXPECT_EQ(trasher().putBack(*id), 0);
}

TEST_F(History, PutBackLeavesTakenPlacesAndVanishedItemsInTheRecord) {
    const auto restored = trashed(work() + "/restored.txt", "restored");
    const auto taken = trashed(work() + "/taken.txt", "trashed copy");
    const auto vanished = trashed(work() + "/vanished.txt", "gone");
    // An entry with no Trash location stands for an item deleted for good, which Put Back can
    // never restore.
    const CleanRecord::Entry deleted{work() + "/deleted.txt", std::nullopt, 4};
    // A new file now occupies the place the "taken" item came from.
    writeFile(work() + "/taken.txt", "new file in its place");
    // The "vanished" item is deleted out of the Trash, so its record points at nothing.
    std::filesystem::remove(*vanished.trashed);
    const auto id = trasher().record("Cleanup", {restored, taken, vanished, deleted});
    ASSERT_TRUE(id);

    const Trasher::PutBackOutcome outcome = trasher().putBackWithReasons(*id);
    EXPECT_EQ(outcome.restored, 1);
    // Only the entry that moved is named as back, with where it was and where it lay.
    EXPECT_EQ(outcome.restoredEntries, std::vector<CleanRecord::Entry>{restored});
    // Each failure gives the ~-abbreviated path, the system's error text, a kind a caller can act
    // on, and the original path. The entry deleted for good produces no failure line at all.
    EXPECT_EQ(outcome.failures,
              (std::vector<CleanOutcome::Failure>{
                  {"~/work/taken.txt", "File exists", FailureKind::occupied, taken.original},
                  {"~/work/vanished.txt", "No such file or directory", FailureKind::missing,
                   vanished.original}}));
    EXPECT_EQ(readFile(work() + "/restored.txt"), "restored");
    EXPECT_EQ(readFile(work() + "/taken.txt"), "new file in its place");
    // The blocked item stays in the Trash with its contents, and its ".trashinfo" stays beside it.
    EXPECT_EQ(readFile(*taken.trashed), "trashed copy");
    EXPECT_TRUE(present(homeTrash() + "/info/taken.txt.trashinfo"));

    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, *id);
    EXPECT_EQ(records[0].title, "Cleanup");
    // The record stays under its id and title, keeping every entry that did not go back in its
    // original order; only the restored one is removed.
    EXPECT_EQ(records[0].entries, (std::vector<CleanRecord::Entry>{taken, vanished, deleted}));

    // Once the place is free again, the next Put Back takes the item home.
    std::filesystem::remove(work() + "/taken.txt");
    // With the place free again, the same record restores the remaining item and returns 1.
    EXPECT_EQ(trasher().putBack(*id), 1);
    EXPECT_EQ(readFile(work() + "/taken.txt"), "trashed copy");
}

// Progress comes after each entry that lay in the Trash, with no lock held: a removal recorded
// meanwhile (here from the progress itself) keeps its record, and the restored entries still
// leave theirs.
TEST_F(History, PutBackReportsEachEntryItTriedAndKeepsRecordsWrittenMeanwhile) {
    // The entries are recorded in the order first, deleted, vanished, second. Three of them have a
    // Trash location, so the reported total is 3 even though "vanished" is no longer there.
    const auto first = trashed(work() + "/a.txt", "a");
    const auto vanished = trashed(work() + "/b.txt", "b");
    const auto second = trashed(work() + "/c.txt", "c");
    std::filesystem::remove(*vanished.trashed);
    const CleanRecord::Entry deleted{work() + "/d.txt", std::nullopt, 4};
    const auto id = trasher().record("Cleanup", {first, deleted, vanished, second});
    ASSERT_TRUE(id);

    std::vector<std::pair<std::size_t, std::size_t>> reports;
    std::optional<std::string> meanwhile;
    const Trasher::PutBackOutcome outcome =
        trasher().putBackWithReasons(*id, [&](std::size_t done, std::size_t total) {
            reports.emplace_back(done, total);
            if (done == 1) {
                // Recording from inside the first report must succeed while Put Back is still
                // running.
                meanwhile = trasher().record("Meanwhile", {{"/x", std::nullopt, 1}});
            }
        });
    // Two restored: first and second. The deleted entry had no Trash location, and the vanished
    // entry's item was gone.
    EXPECT_EQ(outcome.restored, 2);
    // One report for each entry that had a Trash location, vanished included, and none for the
    // entry deleted for good.
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_TRUE(meanwhile);
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 2u);
    // The record made meanwhile is the newest and comes first.
    EXPECT_EQ(records[0].id, *meanwhile);
    EXPECT_EQ(records[1].id, *id);
    // The Put Back record keeps only the entries that did not go back, in their recorded order.
    EXPECT_EQ(records[1].entries, (std::vector<CleanRecord::Entry>{deleted, vanished}));
}

TEST_F(History, PutBackOfAnUnknownOrDeletedRecordChangesNothing) {
    // A record whose only entry has no Trash location, as when the Trash was emptied.
    const auto id = trasher().record("Emptied Trash", {{work() + "/gone", std::nullopt, 3}});
    ASSERT_TRUE(id);
    const std::string before = readFile(historyFile());
    // An unknown id, a malformed id, and a record with nothing restorable all return 0.
    EXPECT_EQ(trasher().putBack("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"), 0);
    EXPECT_EQ(trasher().putBack("not an id"), 0);
    EXPECT_EQ(trasher().putBack(*id), 0);
    // None of those calls rewrote the history, so even the unrestorable record is still there.
    EXPECT_EQ(readFile(historyFile()), before);
    // Ids are matched whatever their letter case.
    const auto entry = trashed(work() + "/a.txt", "a");
    const auto trashedID = trasher().record("Cleanup", {entry});
    // The id is given in lower case and is still matched to the record.
    EXPECT_EQ(trasher().putBack(lower(*trashedID)), 1);
}

// A history record is only a file that anyone may have changed: Put Back moves nothing that is
// not an item of the Trash, and nothing to a place the removal gate would not let go.
TEST_F(History, PutBackTakesOnlyTrashItemsToPlacesTheGateAccepts) {
    // Paths shared by the cases: the home Trash's files folder, a key file that must stay intact,
    // and a public place that must not be written.
    const std::string files = homeTrash() + "/files";
    const std::string key = testHome() + "/.ssh/id_ed25519";
    const std::string published = testHome() + "/Public/x";
    struct Case {
        const char* name;
        std::function<CleanRecord::Entry()> make; // the record's one entry
        std::string stays;                        // where the entry's item must still be
        std::string notWritten;
        std::string reason;
    };
    // In each case the record's single entry is tampered with so that the Put Back would read a
    // protected file or write to a refused place.
    const std::vector<Case> cases{
        {"a key named as the Trash location",
         [&] {
             // The record names the key file itself as the item's Trash location.
             return CleanRecord::Entry{published, key, 10};
         },
         key, published, "Refused a protected location: " + key},
        {"a Trash location through a link inside the files folder",
         [&] {
             testsupport::makeDirs(files);
             // A link inside the files folder leads into the ".ssh" folder, so the Trash location
             // only appears to lie inside the Trash.
             EXPECT_EQ(::symlink((testHome() + "/.ssh").c_str(), (files + "/keys").c_str()), 0);
             return CleanRecord::Entry{published, files + "/keys/id_ed25519", 10};
         },
         key, published, "Refused a path that leaves its folder: " + files + "/keys/id_ed25519"},
        {"a Trash location in a files folder that is a link",
         [&] {
             testsupport::makeDirs(homeTrash() + "/info");
             // The files folder itself is a link to ".ssh". The info folder is made first so that
             // the rest of the Trash is in place.
             EXPECT_EQ(::symlink((testHome() + "/.ssh").c_str(), files.c_str()), 0);
             return CleanRecord::Entry{published, files + "/id_ed25519", 10};
         },
         key, published, "Refused the Trash folder ~/.local/share/Trash/files: it is a link."},
        {"an original place the removal gate refuses",
         [&] {
             // A genuine Trash item, but its recorded original place is rewritten to a protected
             // file.
             auto entry = trashed(work() + "/notes.txt", "notes");
             entry.original = testHome() + "/.ssh/authorized_keys";
             return entry;
         },
         files + "/notes.txt", testHome() + "/.ssh/authorized_keys",
         "Refused a protected location"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is rewritten for each case, so the check below shows this case left it alone.
        writeFile(key, "secret key");
        const CleanRecord::Entry entry = c.make();
        const auto id = trasher().record("Cleanup", {entry});
        ASSERT_TRUE(id);

        const Trasher::PutBackOutcome outcome = trasher().putBackWithReasons(*id);
        EXPECT_EQ(outcome.restored, 0);
        EXPECT_TRUE(outcome.restoredEntries.empty());
        // Exactly one refused failure, carrying the abbreviated original path and the case's
        // reason.
        EXPECT_EQ(outcome.failures, (std::vector<CleanOutcome::Failure>{
                                        {paths::abbreviatedPath(entry.original), c.reason,
                                         FailureKind::refused, entry.original}}));
        // The item stays where it lay, the refused place is not created, and the key keeps its
        // text.
        EXPECT_TRUE(present(c.stays));
        EXPECT_FALSE(present(c.notWritten));
        EXPECT_EQ(readFile(key), "secret key");
        ASSERT_EQ(trasher().history().size(), 1u);
        // A refused entry stays in its record unchanged.
        EXPECT_EQ(trasher().history()[0].entries, std::vector<CleanRecord::Entry>{entry});

        // The Trash, the public folder and the history are cleared, so the next case starts with
        // one record and no leftover links.
        testsupport::removeTree(homeTrash());
        testsupport::removeTree(testHome() + "/Public");
        testsupport::removeTree(historyFile());
    }
    // An ordinary record still goes back.
    const auto entry = trashed(work() + "/a.txt", "a");
    const auto id = trasher().record("Cleanup", {entry});
    ASSERT_TRUE(id);
    const Trasher::PutBackOutcome outcome = trasher().putBackWithReasons(*id);
    EXPECT_EQ(outcome.restored, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(readFile(work() + "/a.txt"), "a");
}

// Something else than a file in the history's place: reading never blocks or throws and finds
// nothing; the next record sets it aside, and a removal still moves, counts and records its item.
TEST_F(History, AHistoryThatIsNoRegularFileReadsAsEmptyAndIsSetAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        // A plain function pointer; captureless lambdas convert to it.
        bool (*isKind)(std::filesystem::file_status);
    };
    const std::vector<Case> cases{
        {"a folder", [](const std::string& path) { testsupport::makeDirs(path + "/inner"); },
         [](std::filesystem::file_status status) { return std::filesystem::is_directory(status); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         [](std::filesystem::file_status status) { return std::filesystem::is_fifo(status); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history folder is rebuilt for each case, and the odd object is put where the history
        // file goes.
        testsupport::removeTree(std::filesystem::path(historyFile()).parent_path());
        testsupport::makeDirs(std::filesystem::path(historyFile()).parent_path());
        c.make(historyFile());

        // Reading gives an empty history, and Put Back returns 0. For the pipe this means neither
        // call waits for a writer.
        EXPECT_TRUE(trasher().history().empty());
        EXPECT_EQ(trasher().putBack("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"), 0);

        writeFile(work() + "/item.txt", "item");
        // A removal still moves its item, counts it and returns a record id.
        const CleanOutcome outcome = trasher().trash({{work() + "/item.txt", 4}}, "Cleanup");
        EXPECT_EQ(outcome.removedCount, 1);
        EXPECT_FALSE(present(work() + "/item.txt"));
        ASSERT_TRUE(outcome.recordID);
        const auto records = trasher().history();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, *outcome.recordID);

        // The odd object was set aside beside the new history, under an "unreadable-" name.
        const auto names = filesBeside();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "history.json");
        EXPECT_TRUE(names[1].starts_with("history.json.unreadable-")) << names[1];
        const auto aside = std::filesystem::path(historyFile()).parent_path() / names[1];
        // symlink_status reports the set-aside object as it is: still a folder or still a pipe.
        EXPECT_TRUE(c.isKind(std::filesystem::symlink_status(aside)));
        // The new record's item goes back as usual.
        EXPECT_EQ(trasher().putBack(*outcome.recordID), 1);
        EXPECT_EQ(readFile(work() + "/item.txt"), "item");
    }
}

// The environment with its clock stopped at `moment`.
platform::Environment stoppedAt(std::chrono::system_clock::time_point moment) {
    // Starts from a copy of the current environment, so only the clock differs.
    platform::Environment environment = *platform::Environment::current();
    // The moment is captured by value, so every call to now returns the same instant.
    environment.now = [moment] { return moment; };
    return environment;
}

// Reports the inode of the path itself; lstat does not follow a link. A failed lstat fails the
// test and returns 0.
std::uint64_t inodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Two removals whose items take the same name in the Trash, the Trash emptied in between: the
// first record neither offers nor puts back the second removal's item, which goes back to its
// own place as the same inode.
TEST_F(History, AnItemThatTookTheNameOfAnEmptiedOneGoesBackOnlyWithItsOwnRecord) {
    // The two removals below are dated start and start plus one minute, so their deletion times
    // differ.
    const auto start = std::chrono::system_clock::now();
    const std::string firstFolder = work() + "/code/logs";
    const std::string secondFolder = work() + "/someapp/logs";
    // Both items are named "logs", so each in turn takes this same Trash location.
    const std::string location = homeTrash() + "/files/logs";

    writeFile(firstFolder + "/main.log", "first");
    CleanOutcome first;
    {
        platform::ScopedEnvironment clock(stoppedAt(start));
        // The first removal runs under the stopped clock, so its deletion time is exactly start.
        first = trasher().trash({{firstFolder, 5}}, "Cleanup");
    }
    ASSERT_TRUE(first.recordID);
    // Empty Trash.
    testsupport::removeTree(location);
    std::filesystem::remove(homeTrash() + "/info/logs.trashinfo");

    writeFile(secondFolder + "/app.log", "second");
    // The folder's inode is taken before the move; a rename keeps the inode, so it identifies the
    // same folder in the Trash.
    const std::uint64_t secondInode = inodeOf(secondFolder);
    CleanOutcome second;
    {
        platform::ScopedEnvironment clock(stoppedAt(start + std::chrono::minutes(1)));
        second = trasher().trash({{secondFolder, 6}}, "Cleanup");
    }
    ASSERT_TRUE(second.recordID);

    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 2u);
    const CleanRecord& newer = records[0];
    const CleanRecord& older = records[1];
    // Both records name the same Trash location, so only their stored identities can tell the two
    // items apart.
    ASSERT_EQ(older.entries[0].trashed, location);
    ASSERT_EQ(newer.entries[0].trashed, location);
    // Each record kept its item's identity as the history file holds it.
    ASSERT_TRUE(newer.entries[0].identity);
    EXPECT_EQ(newer.entries[0].identity->inode, secondInode);
    // No byte count is kept, since the item is a folder.
    EXPECT_FALSE(newer.entries[0].identity->bytes); // a folder
    // Only the newer record sees its item still in the Trash.
    EXPECT_FALSE(stillInTrash(older, older.entries[0]));
    EXPECT_TRUE(stillInTrash(newer, newer.entries[0]));

    // The older record's Put Back finds its item missing and leaves the second item where it lies.
    const Trasher::PutBackOutcome refused = trasher().putBackWithReasons(*first.recordID);
    EXPECT_EQ(refused.restored, 0);
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_EQ(refused.failures[0].kind, FailureKind::missing);
    EXPECT_FALSE(present(firstFolder));
    // The item now in the Trash is still the second folder, untouched.
    EXPECT_EQ(inodeOf(location), secondInode);

    // The newer record puts its folder back as the same inode, with its contents.
    EXPECT_EQ(trasher().putBack(*second.recordID), 1);
    EXPECT_EQ(inodeOf(secondFolder), secondInode);
    EXPECT_EQ(readFile(secondFolder + "/app.log"), "second");
    EXPECT_FALSE(present(firstFolder));
}

// Whether an item is offered and put back follows what the record knows of it: its identity, or
// for a record written before identities were kept, the ".trashinfo" beside it.
TEST_F(History, PutBackFollowsTheRecordedIdentityOrElseTheTrashInfo) {
    const std::string item = work() + "/notes.txt";
    const std::string info = homeTrash() + "/info/notes.txt.trashinfo";
    // Keeps the ".trashinfo" text up to "DeletionDate=" and replaces the rest with a far-future
    // date, so the recorded deletion no longer matches.
    const auto later = [](const std::string& text) {
        return text.substr(0, text.find("DeletionDate=")) + "DeletionDate=2999-01-01T00:00:00\n";
    };
    struct Case {
        const char* name;
        std::function<void(CleanRecord::Entry&)> change;          // of the recorded entry
        std::function<std::string(const std::string&)> trashInfo; // its new text
        bool goesBack;
    };
    const auto same = [](const std::string& text) { return text; };
    const auto keep = [](CleanRecord::Entry&) {};
    // Clears the stored identity, making the entry look like one from a record written before
    // identities were kept.
    const auto forget = [](CleanRecord::Entry& entry) { entry.identity.reset(); };
    // With an identity, any change to inode, device, byte count or file-versus-folder, or a
    // different deletion date, stops the item going back. Without one, the ".trashinfo" must
    // exist, name this item's path and carry the same date.
    const std::vector<Case> cases{
        {"the recorded identity", keep, same, true},
        {"another inode", [](CleanRecord::Entry& entry) { ++entry.identity->inode; }, same, false},
        {"another file system", [](CleanRecord::Entry& entry) { ++entry.identity->device; }, same,
         false},
        {"another length", [](CleanRecord::Entry& entry) { entry.identity->bytes = 1; }, same,
         false},
        {"a folder where a file was",
         [](CleanRecord::Entry& entry) { entry.identity->bytes.reset(); }, same, false},
        {"another deletion date", keep, later, false},
        {"no .trashinfo", keep, [](const std::string&) { return std::string(); }, false},
        {"an old record whose .trashinfo matches", forget, same, true},
        {"an old record whose .trashinfo names another item", forget,
         [](const std::string& text) {
             // Points the ".trashinfo" at another original path while keeping its deletion date.
             return "[Trash Info]\nPath=/elsewhere/notes.txt\n" +
                    text.substr(text.find("DeletionDate="));
         },
         false},
        {"an old record whose item was deleted after it", forget, later, false},
        {"an old record without .trashinfo", forget,
         [](const std::string&) { return std::string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(item, "notes");
        const std::uint64_t inode = inodeOf(item);
        // Each case trashes a fresh notes.txt whose inode is known, so a restored item can be
        // checked to be that same file.
        const CleanOutcome outcome = trasher().trash({{item, 5}}, "Cleanup");
        ASSERT_TRUE(outcome.recordID);
        std::vector<CleanRecord> records = trasher().history();
        ASSERT_EQ(records.size(), 1u);
        ASSERT_TRUE(records[0].entries[0].identity);
        c.change(records[0].entries[0]);
        // The changed record is written back through encodeHistory, so the next read decodes it.
        writeFile(historyFile(), encodeHistory(records));
        const std::string text = c.trashInfo(readFile(info));
        // An empty result from the case stands for "no .trashinfo": the file is deleted rather
        // than written empty.
        if (text.empty()) {
            std::filesystem::remove(info);
        } else {
            writeFile(info, text);
        }

        const CleanRecord record = trasher().history()[0];
        // Whether the record offers the item and whether Put Back moves it must agree with the
        // case.
        EXPECT_EQ(stillInTrash(record, record.entries[0]), c.goesBack);
        EXPECT_EQ(trasher().putBack(*outcome.recordID), c.goesBack ? 1 : 0);
        EXPECT_EQ(present(item), c.goesBack);
        if (c.goesBack) {
            EXPECT_EQ(inodeOf(item), inode);
        } else {
            // When refused, the item stays in the Trash under its name with its contents.
            EXPECT_EQ(readFile(homeTrash() + "/files/notes.txt"), "notes");
        }
        // The Trash, the work folder and the history are all removed, so the next case trashes
        // notes.txt under the same name again.
        testsupport::removeTree(homeTrash());
        testsupport::removeTree(work());
        std::filesystem::remove(historyFile());
    }
}

TEST(Describe, PermissionErrorsSayWhatIsClosed) {
    const std::string hint =
        "Permission denied: your user may not change the folder that holds it.";
    // Both permission_denied and operation_not_permitted turn into the same hint.
    EXPECT_EQ(Trasher::describe(std::make_error_code(std::errc::permission_denied)), hint);
    EXPECT_EQ(Trasher::describe(std::make_error_code(std::errc::operation_not_permitted)), hint);
    // The std::system_error form gives the same hint as its error code.
    EXPECT_EQ(
        Trasher::describe(std::system_error(std::make_error_code(std::errc::permission_denied))),
        hint);
    // Other codes and other exceptions pass their own message through unchanged.
    EXPECT_EQ(Trasher::describe(std::make_error_code(std::errc::no_such_file_or_directory)),
              "No such file or directory");
    EXPECT_EQ(Trasher::describe(std::runtime_error("Something else")), "Something else");
}

} // namespace
} // namespace ferrow

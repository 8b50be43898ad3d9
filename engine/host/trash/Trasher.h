#pragma once

#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "host/trash/HistoryTitle.h"
#include "platform/fs/FileLock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace ferrow {

// The removal gate and the removal history. Every removal of the engine goes through the one
// instance `Trasher::shared()`, which records what it removed in "history.json" (in the
// environment's application data folder) so that items moved to the Trash can be put back.
// All operations are synchronous, never throw and may be called from any thread. Every change of
// the history is made under a lock that other processes writing the same history share (the lock
// file "history.json.lock" beside it), so two instances never lose each other's records. A
// removal takes that lock before it moves anything and keeps it until its record is written; when
// another process holds it longer than the history's patience (a stopped process never lets go),
// the removal is refused item by item with `historyBusyReason` and nothing moves. The
// removals take each item's path in the form `SafetyGuard::itemPath` gives it (no trailing "/" or
// "/."), and use that form for the gate, the removal, the record and its Put Back.
class Trasher final {
public:
    // An item to remove with the size its caller measured (used as it is; nothing is measured
    // again, except for a file with several links: trashed, it frees nothing while a link
    // outside the Trash holds its data, and its own blocks once every link lies in the Trash).
    struct Item {
        std::string url; // absolute path
        std::int64_t size = 0;
        // A part of the item before it (a link that switches it on): removed and recorded with
        // it, never counted as an item of its own.
        bool part = false;
    };

    static Trasher& shared();

    Trasher(const Trasher&) = delete;
    Trasher& operator=(const Trasher&) = delete;

    // All records, newest first; empty when the file is missing, unreadable, not a regular file or
    // does not decode.
    std::vector<CleanRecord> history() const;

    // What a Put Back achieved.
    struct PutBackOutcome {
        int restored = 0; // items moved back to where they were (parts of an item not counted)
        // Entries that stayed in the Trash, each with its original path (shown with the home as
        // "~", and as recorded) and why, in record order: `occupied` when something stands at
        // the original path, `missing` when the entry is gone from the Trash.
        std::vector<CleanOutcome::Failure> failures;
        // The entries that went back as the record held them (where each was and where it lay
        // in the Trash), in record order, so that whoever shows them can bring them into view.
        std::vector<CleanRecord::Entry> restoredEntries;
    };

    // How long a removal, a record or a Put Back waits for another process to let the history go
    // before it gives up.
    void setHistoryPatience(std::chrono::milliseconds patience) {
        historyPatience_ = patience.count();
    }
    static constexpr std::chrono::milliseconds defaultHistoryPatience{5000};
    // Why each item of a removal stays where it was when the history could not be taken in time.
    static constexpr char historyBusyReason[] =
        "The removal history is held by another process and cannot be written now, so nothing "
        "was removed. Try again once the other process has finished.";
    // How far a Put Back has got: of the record's entries that lie in the Trash, how many were
    // tried, of how many. Called from the Put Back's thread after each entry, with no lock held.
    using PutBackProgress = std::function<void(std::size_t done, std::size_t total)>;

    // Moves the entries of the record with that id from the Trash back to where they were, never
    // replacing anything there. The history file is not trusted: an entry goes back only when its
    // Trash location lies inside a Trash folder's `files` folder with no link on the way (as
    // deletePermanently requires) and its original path passes `SafetyGuard::validate` (a place
    // the gate would not let go is not written either); it is moved from a folder reached without
    // following links. Entries that could not go back stay in the record, each with a failure
    // line; a record with none left leaves the history. An unknown id changes nothing, and so
    // does a history another process holds too long (one failure line says so). The items move
    // with no lock held, and what went back leaves the record as the history stands then.
    [[nodiscard]] PutBackOutcome putBackWithReasons(const std::string& id,
                                                    const PutBackProgress& progress = {});
    // The same, giving only how many entries went back.
    int putBack(const std::string& id) { return putBackWithReasons(id).restored; }

    // Adds a record at the front of the history (at most 50 are kept) and returns its id;
    // nothing for an empty list of entries or when the history could not be written (also when
    // another process held it too long). A history file that does not decode (or is no regular
    // file) is first renamed aside, never overwritten.
    [[nodiscard]] std::optional<std::string> record(const HistoryTitle& title,
                                                    const std::vector<CleanRecord::Entry>& entries);

    // Moves each item to the Trash of its volume after `SafetyGuard::validate`, and records the
    // moved items (with their Trash locations) under `title`.
    [[nodiscard]] CleanOutcome trash(const std::vector<Item>& items, const HistoryTitle& title);

    // Deletes for good each item that lies strictly inside a Trash folder's `files` folder as its
    // path is written, with no link from that folder down to the item (the item itself may be a
    // link, which is removed) and the Trash folder itself passing platform::trashFolderFault; see
    // platform::trashHolding. Anything else is refused: a protected location, a refused Trash
    // folder, or a path that leaves its folder. The item is reached inside the Trash directory
    // without following links. A deleted top-level Trash item also loses its ".trashinfo".
    // Records the deleted items under `title`.
    [[nodiscard]] CleanOutcome deletePermanently(const std::vector<Item>& items,
                                                 const HistoryTitle& title);

    // Deletes the items that pass `SafetyGuard::validate` as administrator, all behind one
    // password prompt: the administrator helper removes each one without passing through a link
    // or into another file system and answers for each. Counts and records what it removed, also
    // when the run failed part-way; each item it could not remove gets a failure line with the
    // helper's reason. A cancelled prompt removes and records nothing.
    [[nodiscard]] CleanOutcome adminDelete(const std::vector<Item>& items,
                                           const HistoryTitle& title);

    // The reason text of a failure line; for an error met removing `item` (the path the removal
    // gate judged), a refusal of that path is said without repeating it.
    static std::string describe(std::error_code error);
    // The same for an error met moving or deleting the item at `item`; a denied permission names
    // the folder that refused the change: the item itself when it is a folder this user may not
    // change (a folder moves only with its own ".." entry), else the folder holding it.
    static std::string describe(std::error_code error, const std::string& item);
    static std::string describe(const std::exception& error, const std::string& item = {});
    // The kind of a failure line for an error met while removing: the removal gate's refusals
    // are `refused`, a system error's kind is its error's.
    static FailureKind kindOf(const std::exception& error);

    // The history file of the current environment.
    static std::string historyURL();
    // The lock file beside it, which every process writing the history locks meanwhile.
    static std::string historyLockURL();

    static constexpr std::size_t maximumRecords = 50;

private:
    Trasher();

    struct Reading {
        std::vector<CleanRecord> records;
        bool present = false;   // something is at the history's path
        bool decodable = false; // and it was read and decoded
    };
    // This process's turn at the history: its own mutex and the lock file other processes share.
    // Without a usable lock file (something else put in its place) the turn is taken under the
    // mutex alone, as a record kept is worth more than the turn; `busy` when another process
    // held the lock file past the patience.
    struct HistoryTurn {
        std::unique_lock<std::mutex> guard;
        std::optional<platform::FileLock> file;
        bool busy = false;
    };
    [[nodiscard]] HistoryTurn takeHistoryTurn() const;
    // record(), with the turn already taken.
    [[nodiscard]] std::optional<std::string>
    recordDuringTurn(const HistoryTitle& title, const std::vector<CleanRecord::Entry>& entries);

    Reading read() const;
    // Writes the whole history atomically; false when it could not be written.
    [[nodiscard]] bool save(const std::vector<CleanRecord>& records) const;
    // Moves an undecodable history file aside; false when it stays in the way.
    [[nodiscard]] bool setAside() const;

    mutable std::mutex lock_;
    std::atomic<std::chrono::milliseconds::rep> historyPatience_{defaultHistoryPatience.count()};
};

} // namespace ferrow

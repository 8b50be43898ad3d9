// The three ways the removal gate removes items: to the Trash, for good from the Trash, and as
// administrator.
#include "host/trash/Trasher.h"

#include "core/ByteFormat.h"
#include "core/Paths.h"
#include "host/safety/SafetyGuard.h"
#include "host/shell/AdminRunner.h"
#include "host/trash/TrashIdentity.h"
#include "host/trash/TrashRefusals.h"
#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "platform/admin/AdminHelperCall.h"
#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/FolderListing.h"
#include "platform/log/Log.h"
#include "platform/trash/MoveToTrash.h"
#include "platform/trash/TrashFolders.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <utility>

#include <sys/stat.h>

namespace ferrow {
namespace {

void fail(CleanOutcome& outcome, const Trasher::Item& given, const Trasher::Item& item,
          FailureKind kind, std::string reason) {
    outcome.addFailure(given.url, item.url, kind, std::move(reason));
}

void fail(CleanOutcome& outcome, const Trasher::Item& given, const Trasher::Item& item,
          std::error_code error) {
    fail(outcome, given, item, failureKindOf(error), Trasher::describe(error, item.url));
}

// Counts the item as removed (deleted for good when it lies in no Trash), under the path its
// caller gave, and keeps its history entry.
void count(CleanOutcome& outcome, std::vector<CleanRecord::Entry>& entries,
           const Trasher::Item& given, const Trasher::Item& item,
           std::optional<std::string> trashed,
           std::optional<CleanRecord::Identity> identity = std::nullopt) {
    if (given.part) {
        outcome.freed += item.size;
        outcome.removed.push_back(given.url);
    } else if (trashed) {
        outcome.addRemoved(given.url, item.size);
    } else {
        outcome.addDeleted(given.url, item.size);
    }
    entries.push_back({item.url, std::move(trashed), item.size, std::move(identity), given.part});
}

// What an item moved to the Trash at `trashed` frees once the Trash is emptied: its `size`, but
// for a file with several links nothing while a link outside the Trash still holds its data, and
// its own blocks once every link lies in the Trash (beside it).
std::int64_t sizeFreed(const std::string& trashed, std::int64_t size) {
    struct stat info {};
    if (::lstat(trashed.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || info.st_nlink <= 1) {
        return size;
    }
    const std::string files = paths::parent(trashed);
    nlink_t inTrash = 0;
    for (const std::string& name : platform::listFolder(files).names) {
        struct stat other {};
        if (::lstat(paths::appending(files, name).c_str(), &other) == 0 &&
            other.st_dev == info.st_dev && other.st_ino == info.st_ino) {
            ++inTrash;
        }
    }
    return inTrash >= info.st_nlink ? static_cast<std::int64_t>(info.st_blocks) * 512 : 0;
}

// The item with its path in the form every later step uses (see SafetyGuard::itemPath).
Trasher::Item normalized(const Trasher::Item& item) {
    return {SafetyGuard::itemPath(item.url), item.size, item.part};
}

// Whether the item may be removed; a refusal becomes a failure line.
bool passesSafetyGuard(CleanOutcome& outcome, const Trasher::Item& given,
                       const Trasher::Item& item) {
    try {
        SafetyGuard::validate(item.url);
        return true;
    } catch (const std::exception& violation) {
        fail(outcome, given, item, Trasher::kindOf(violation),
             Trasher::describe(violation, item.url));
        return false;
    }
}

// A removal that could not take its turn at the history: every item stays where it is.
CleanOutcome refusedWhileHistoryIsHeld(const std::vector<Trasher::Item>& items) {
    CleanOutcome outcome;
    for (const Trasher::Item& given : items) {
        fail(outcome, given, normalized(given), FailureKind::busy, Trasher::historyBusyReason);
    }
    return outcome;
}

bool isGone(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

CleanOutcome Trasher::trash(const std::vector<Item>& items, const HistoryTitle& title) {
    // The history is taken first and kept until the record is written: what moves is recorded.
    const HistoryTurn turn = takeHistoryTurn();
    if (turn.busy) {
        return refusedWhileHistoryIsHeld(items);
    }
    CleanOutcome outcome;
    std::vector<CleanRecord::Entry> entries;
    for (const Item& given : items) {
        const Item item = normalized(given);
        if (!passesSafetyGuard(outcome, given, item)) {
            continue;
        }
        std::error_code error;
        const auto moved = platform::moveToTrash(item.url, error);
        if (!moved) {
            platform::log::warning(platform::log::Area::trash,
                                   "Could not move " + item.url +
                                       " to the Trash: " + Trasher::describe(error));
            fail(outcome, given, item, error);
            continue;
        }
        // The move keeps the file's links, so they are counted where it went.
        count(outcome, entries, given, {item.url, sizeFreed(moved->location, item.size)},
              moved->location, identityOf(*moved));
    }
    outcome.recordID = recordDuringTurn(title, entries);
    return outcome;
}

CleanOutcome Trasher::deletePermanently(const std::vector<Item>& items, const HistoryTitle& title) {
    // The history is taken first and kept until the record is written: what moves is recorded.
    const HistoryTurn turn = takeHistoryTurn();
    if (turn.busy) {
        return refusedWhileHistoryIsHeld(items);
    }
    CleanOutcome outcome;
    std::vector<CleanRecord::Entry> entries;
    for (const Item& given : items) {
        const Item item = normalized(given);
        const platform::TrashHolding holding = platform::trashHolding(item.url);
        if (const auto refusal = trashItemRefusal(holding, item.url, item.url)) {
            fail(outcome, given, item, FailureKind::refused, *refusal);
            continue;
        }
        // Reached inside the Trash directory without following a link, so that a link put in
        // place meanwhile fails the removal instead of leading it elsewhere.
        const std::string reached = holding.folder.files + "/" + holding.below;
        if (const std::error_code error =
                platform::removeItemBelow(holding.folder.directory, reached)) {
            fail(outcome, given, item, error);
            continue;
        }
        platform::removeTrashInfo(item.url);
        count(outcome, entries, given, item, std::nullopt);
    }
    outcome.recordID = recordDuringTurn(title, entries);
    return outcome;
}

CleanOutcome Trasher::adminDelete(const std::vector<Item>& items, const HistoryTitle& title) {
    CleanOutcome outcome;
    // Each passing item as its caller gave it and as it is removed.
    std::vector<std::pair<Item, Item>> passing;
    std::vector<std::string> paths;
    for (const Item& given : items) {
        const Item item = normalized(given);
        if (passesSafetyGuard(outcome, given, item)) {
            passing.emplace_back(given, item);
            paths.push_back(item.url);
        }
    }
    if (passing.empty()) {
        return outcome;
    }
    const HistoryTurn turn = takeHistoryTurn();
    if (turn.busy) {
        for (const auto& [given, item] : passing) {
            fail(outcome, given, item, FailureKind::busy, historyBusyReason);
        }
        return outcome;
    }
    // The helper removes each item without passing through a link or into another file system,
    // and answers for each one, so that a run of any size counts exactly what went.
    // The password prompt names what is done: "Remove 209 system files (1.3 GB)".
    std::int64_t bytes = 0;
    for (const auto& [given, item] : passing) {
        bytes += std::max<std::int64_t>(item.size, 0);
    }
    const std::string prompt = platform::adminhelper::summary(
        "Remove " + std::to_string(passing.size()) +
        (passing.size() == 1 ? " system file (" : " system files (") + bytesString(bytes) + ")");
    const AdminRunner::ProgramRun run = AdminRunner::runProgram(
        platform::Environment::current()->command(std::string(platform::adminHelperName)),
        {std::string(platform::adminhelper::removeVerb), prompt},
        platform::adminremoval::input(paths), prompt);
    if (run.failure && run.failure->kind() == AdminRunner::Failure::Kind::cancelled) {
        outcome.failures.push_back(
            {"Administrator", run.failure->description(), FailureKind::needsAdministrator, {}});
        return outcome;
    }
    // The answers for each path in the order given (a path named twice is answered twice).
    std::map<std::string, std::deque<platform::adminremoval::Result>> answers;
    for (platform::adminremoval::Result& result : platform::adminremoval::results(run.output)) {
        const std::string path = result.path;
        answers[path].push_back(std::move(result));
    }
    std::vector<CleanRecord::Entry> entries;
    bool unanswered = false;
    for (const auto& [given, item] : passing) {
        auto& queue = answers[item.url];
        if (queue.empty()) {
            // The helper ended before it answered: what is gone is gone all the same.
            if (isGone(item.url)) {
                count(outcome, entries, given, item, std::nullopt);
            } else {
                unanswered = true;
            }
            continue;
        }
        const platform::adminremoval::Result answer = std::move(queue.front());
        queue.pop_front();
        if (answer.failure) {
            fail(outcome, given, item, answer.kind, *answer.failure);
        } else {
            count(outcome, entries, given, item, std::nullopt);
        }
    }
    if (unanswered) {
        outcome.failures.push_back({"Administrator",
                                    run.failure
                                        ? run.failure->description()
                                        : "The removal ended without answering for every item.",
                                    FailureKind::toolFailed,
                                    {}});
    }
    outcome.recordID = recordDuringTurn(title, entries);
    return outcome;
}

} // namespace ferrow

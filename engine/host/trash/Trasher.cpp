#include "host/trash/Trasher.h"

#include "core/Paths.h"
#include "host/safety/SafetyGuard.h"
#include "host/trash/TrashIdentity.h"
#include "host/trash/TrashRefusals.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/OpenFolder.h"
#include "platform/fs/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/trash/TrashFolders.h"

#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

constexpr char permissionReason[] =
    "Permission denied: your user may not change the folder that holds it.";

// Whether this user may change the folder at `path` by its mode bits (its owner's, its group's
// or everyone's write permission, whichever applies); the override of the superuser is not
// counted, as a removal that met a denied permission had none.
bool mayChange(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return true;
    }
    if (info.st_uid == ::geteuid()) {
        return (info.st_mode & S_IWUSR) != 0;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (info.st_gid == ::getegid() || std::ranges::find(groups, info.st_gid) != groups.end()) {
        return (info.st_mode & S_IWGRP) != 0;
    }
    return (info.st_mode & S_IWOTH) != 0;
}

std::string applicationDataFolder() {
    return platform::Environment::current()->applicationDataFolder;
}

// Why an entry stayed in the Trash.
struct Stay {
    FailureKind kind;
    std::string reason;
};

Stay stay(std::error_code error) {
    return {failureKindOf(error), Trasher::describe(error)};
}

// Moves one entry of a record from the Trash back to its original place; why not, when it
// stays. See Trasher::putBackWithReasons.
std::optional<Stay> moveBack(const CleanRecord& record, const CleanRecord::Entry& entry) {
    const std::string& trashed = *entry.trashed;
    const std::string& given = entry.original;
    const platform::TrashHolding holding = platform::trashHolding(trashed);
    if (auto refusal = trashItemRefusal(holding, trashed, given)) {
        return Stay{FailureKind::refused, std::move(*refusal)};
    }
    const std::string original = SafetyGuard::itemPath(given);
    try {
        SafetyGuard::validate(original);
    } catch (const std::exception& violation) {
        return Stay{Trasher::kindOf(violation), Trasher::describe(violation, original)};
    }
    std::error_code error;
    const platform::UniqueFd folder = platform::openParentBelow(
        holding.folder.directory, holding.folder.files + "/" + holding.below, error);
    if (!folder) {
        return stay(error);
    }
    // Only the item this entry moved there goes back, never another that took its name later;
    // looked at in the folder it is moved from, right before it moves.
    const std::string name = paths::lastComponent(holding.below);
    struct stat found {};
    if (::fstatat(folder.get(), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        return stay({errno, std::system_category()});
    }
    if (!isRecordedItem(record, entry, found,
                        platform::readTrashInfo(holding.folder, holding.below))) {
        return Stay{FailureKind::missing,
                    "It is no longer in the Trash: another item took its place there."};
    }
    if ((error = platform::makeFolders(paths::parent(original), 0777))) {
        return stay(error);
    }
    error = platform::renameNoReplace(folder.get(), name, original);
    if (error) {
        return stay(error);
    }
    return std::nullopt;
}

} // namespace

Trasher::Trasher() {
    // A folder that cannot be made shows later, as the history that cannot be written.
    (void)platform::makeFolders(applicationDataFolder());
}

Trasher& Trasher::shared() {
    static Trasher instance;
    return instance;
}

std::string Trasher::historyURL() {
    return paths::appending(applicationDataFolder(), "history.json");
}

std::string Trasher::historyLockURL() {
    return historyURL() + ".lock";
}

Trasher::Reading Trasher::read() const {
    Reading reading;
    const std::string path = historyURL();
    struct stat info {};
    reading.present = ::lstat(path.c_str(), &info) == 0;
    if (!reading.present) {
        return reading;
    }
    // Anything but a regular file (a folder, a pipe, a link put in its place) is unreadable;
    // opening it never blocks.
    const auto file = platform::RegularFile::open(path);
    if (!file) {
        return reading;
    }
    std::string bytes(static_cast<std::size_t>(file->size()), '\0');
    std::size_t got = 0;
    if (!file->readAt(0, bytes.data(), bytes.size(), got)) {
        return reading;
    }
    bytes.resize(got);
    if (auto records = decodeHistory(bytes)) {
        reading.records = std::move(*records);
        reading.decodable = true;
    }
    return reading;
}

bool Trasher::save(const std::vector<CleanRecord>& records) const {
    if (platform::makeFolders(applicationDataFolder())) {
        return false;
    }
    return !platform::writeFileAtomically(historyURL(), encodeHistory(records));
}

bool Trasher::setAside() const {
    const std::string path = historyURL();
    const std::time_t now =
        std::chrono::system_clock::to_time_t(platform::Environment::current()->now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string aside = path + ".unreadable-" + stamp;
        if (attempt > 1) {
            aside += "-" + std::to_string(attempt);
        }
        const std::error_code error = platform::renameNoReplace(path, aside);
        if (!error) {
            return true;
        }
        if (error != std::errc::file_exists) {
            return false;
        }
    }
    return false;
}

Trasher::HistoryTurn Trasher::takeHistoryTurn() const {
    // The lock file is locked by every process writing this history (another instance of the
    // application, a second session of the same user) while it reads, changes and writes it, so
    // that no writer's records are lost to another's.
    HistoryTurn turn{std::unique_lock(lock_), std::nullopt, false};
    if (platform::makeFolders(applicationDataFolder())) {
        return turn;
    }
    std::error_code error;
    turn.file = platform::FileLock::acquire(
        historyLockURL(), std::chrono::milliseconds(historyPatience_.load()), error);
    turn.busy = error == std::errc::resource_unavailable_try_again;
    return turn;
}

std::vector<CleanRecord> Trasher::history() const {
    std::lock_guard guard(lock_);
    return read().records;
}

std::optional<std::string> Trasher::record(const HistoryTitle& title,
                                           const std::vector<CleanRecord::Entry>& entries) {
    if (entries.empty()) {
        return std::nullopt;
    }
    const HistoryTurn turn = takeHistoryTurn();
    if (turn.busy) {
        return std::nullopt;
    }
    return recordDuringTurn(title, entries);
}

std::optional<std::string>
Trasher::recordDuringTurn(const HistoryTitle& title,
                          const std::vector<CleanRecord::Entry>& entries) {
    if (entries.empty()) {
        return std::nullopt;
    }
    Reading reading = read();
    if (reading.present && !reading.decodable && !setAside()) {
        return std::nullopt;
    }
    CleanRecord added;
    added.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    added.date = platform::Environment::current()->now();
    added.title = title.text;
    added.kind = title.kind;
    added.values = title.values;
    added.entries = entries;
    std::vector<CleanRecord>& records = reading.records;
    records.insert(records.begin(), std::move(added));
    if (records.size() > maximumRecords) {
        records.resize(maximumRecords);
    }
    if (!save(records)) {
        return std::nullopt;
    }
    return records.front().id;
}

Trasher::PutBackOutcome Trasher::putBackWithReasons(const std::string& id,
                                                    const PutBackProgress& progress) {
    PutBackOutcome outcome;
    const auto wanted = normalizedRecordID(id);
    if (!wanted) {
        return outcome;
    }
    std::optional<CleanRecord> record;
    {
        const HistoryTurn turn = takeHistoryTurn();
        if (turn.busy) {
            platform::log::warning(platform::log::Area::trash,
                                   "Put Back found the removal history held by another process");
            outcome.failures.push_back({"Put Back",
                                        "The removal history is held by another process and "
                                        "cannot be written now, so nothing was put back. Try "
                                        "again once the other process has finished.",
                                        FailureKind::busy,
                                        {}});
            return outcome;
        }
        for (CleanRecord& stored : read().records) {
            if (stored.id == *wanted) {
                record = std::move(stored);
                break;
            }
        }
    }
    if (!record) {
        return outcome;
    }
    const auto total = static_cast<std::size_t>(
        std::ranges::count_if(record->entries, [](const CleanRecord::Entry& entry) {
            return entry.trashed.has_value();
        }));
    std::size_t done = 0;
    for (const CleanRecord::Entry& entry : record->entries) {
        if (!entry.trashed) {
            continue;
        }
        if (auto failure = moveBack(*record, entry)) {
            platform::log::warning(platform::log::Area::trash,
                                   "Could not put back " + entry.original + ": " + failure->reason);
            outcome.failures.push_back({paths::abbreviatedPath(entry.original),
                                        std::move(failure->reason), failure->kind, entry.original});
        } else {
            platform::removeTrashInfo(*entry.trashed);
            outcome.restored += entry.part ? 0 : 1;
            outcome.restoredEntries.push_back(entry);
        }
        if (progress) {
            progress(++done, total);
        }
    }
    if (outcome.restoredEntries.empty()) {
        return outcome;
    }
    // Other removals may have written the history meanwhile: the entries that went back leave
    // the record as it stands now. A history held too long by another process keeps the record,
    // whose entries a later Put Back no longer finds in the Trash.
    const HistoryTurn turn = takeHistoryTurn();
    if (turn.busy) {
        return outcome;
    }
    Reading reading = read();
    auto found = std::find_if(reading.records.begin(), reading.records.end(),
                              [&](const CleanRecord& stored) { return stored.id == *wanted; });
    if (found == reading.records.end()) {
        return outcome;
    }
    std::set<std::string> back;
    for (const CleanRecord::Entry& entry : outcome.restoredEntries) {
        back.insert(*entry.trashed);
    }
    std::erase_if(found->entries, [&](const CleanRecord::Entry& entry) {
        return entry.trashed && back.contains(*entry.trashed);
    });
    if (found->entries.empty()) {
        reading.records.erase(found);
    }
    // The items are back either way; a history that cannot be written keeps the record, whose
    // entries a later put back no longer finds in the Trash.
    (void)save(reading.records);
    return outcome;
}

std::string Trasher::describe(std::error_code error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return permissionReason;
    }
    return error.message();
}

std::string Trasher::describe(std::error_code error, const std::string& item) {
    if (failureKindOf(error) != FailureKind::permission || item.empty()) {
        return describe(error);
    }
    struct stat info {};
    const bool folder = ::lstat(item.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (folder && !mayChange(item)) {
        return "Permission denied: " + paths::abbreviatedPath(item) +
               " is read-only, and a folder moves only when your user may change it.";
    }
    const std::string holder = paths::parent(item);
    if (!mayChange(holder)) {
        return "Permission denied: your user may not change " + paths::abbreviatedPath(holder) +
               ", the folder that holds it.";
    }
    return permissionReason;
}

FailureKind Trasher::kindOf(const std::exception& error) {
    if (dynamic_cast<const SafetyGuard::Violation*>(&error) != nullptr) {
        return FailureKind::refused;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return failureKindOf(system->code());
    }
    return FailureKind::other;
}

std::string Trasher::describe(const std::exception& error, const std::string& item) {
    // A refusal of the item itself says why; the line names the item. One met on the way (the
    // real path behind a link) names where it led.
    if (const auto* violation = dynamic_cast<const SafetyGuard::Violation*>(&error)) {
        return violation->path() == item ? violation->reason() : violation->description();
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return describe(system->code());
    }
    return error.what();
}

} // namespace ferrow

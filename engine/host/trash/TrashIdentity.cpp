#include "host/trash/TrashIdentity.h"

#include "host/safety/SafetyGuard.h"
#include "platform/trash/TrashFolders.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ferrow {
namespace {

std::optional<std::int64_t> lengthOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_size);
}

// A ".trashinfo" deletion date ("2026-12-16T13:45:22", local time) in seconds since the epoch,
// kept as such: a date beyond the clock's range must not wrap round.
std::optional<std::time_t> secondsOf(const std::string& date) {
    std::tm local{};
    char end = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &end) != 6) {
        return std::nullopt;
    }
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == -1) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace

std::optional<CleanRecord::Identity> identityOf(const platform::TrashedItem& item) {
    struct stat info {};
    if (::lstat(item.location.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return CleanRecord::Identity{static_cast<std::uint64_t>(info.st_dev),
                                 static_cast<std::uint64_t>(info.st_ino), item.deletionDate,
                                 lengthOf(info)};
}

bool isRecordedItem(const CleanRecord& record, const CleanRecord::Entry& entry,
                    const struct stat& found, const std::optional<platform::TrashInfo>& info) {
    if (!info) {
        return false;
    }
    if (const auto& identity = entry.identity) {
        return identity->device == static_cast<std::uint64_t>(found.st_dev) &&
               identity->inode == static_cast<std::uint64_t>(found.st_ino) &&
               identity->deletionDate == info->deletionDate && identity->bytes == lengthOf(found);
    }
    // An item that took the name later was deleted after this record was written; the date is
    // kept in whole seconds, so the record's own items are never later than the record.
    const auto deleted = secondsOf(info->deletionDate);
    return deleted && *deleted <= std::chrono::system_clock::to_time_t(record.date) &&
           SafetyGuard::itemPath(info->original) == SafetyGuard::itemPath(entry.original);
}

bool stillInTrash(const CleanRecord& record, const CleanRecord::Entry& entry) {
    if (!entry.trashed) {
        return false;
    }
    const platform::TrashHolding holding = platform::trashHolding(*entry.trashed);
    struct stat found {};
    if (holding.kind != platform::TrashHolding::Kind::held ||
        ::lstat(entry.trashed->c_str(), &found) != 0) {
        return false;
    }
    return isRecordedItem(record, entry, found,
                          platform::readTrashInfo(holding.folder, holding.below));
}

} // namespace ferrow

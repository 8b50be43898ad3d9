/*
 * Lists, measures and empties the user's Trash folders, keeping no state between calls. `contents`
 * gathers the items directly inside each Trash folder, and both `summary` and `empty` start from
 * that list, measuring sizes with `trashItemSizes` before anything is removed. `empty` then hands
 * every folder to `emptyTrashFolders`, counts as removed only the listed items that `lstat` no
 * longer finds, and records them in the shared `Trasher` history. When any failure line comes
 * back, it throws `EmptyError` carrying that outcome.
 */
#include "host/trashbin/TrashBin.h"

#include "core/Paths.h"
#include "core/Sum.h"
#include "host/trash/Trasher.h"
#include "host/trashbin/TrashEmptier.h"
#include "host/trashbin/TrashListing.h"
#include "host/trashbin/TrashSizes.h"
#include "platform/Environment.h"
#include "platform/trash/TrashFolders.h"

#include <cerrno>
#include <map>

#include <sys/stat.h>

namespace ferrow {

namespace {

// An item with no measured size counts as 0 bytes, for example when measuring stopped early at
// `stop`.
std::int64_t measured(const std::map<std::string, std::int64_t>& sizes, const std::string& item) {
    const auto found = sizes.find(item);
    return found == sizes.end() ? 0 : found->second;
}

// Whether nothing at all is at the path any more (a dangling link still counts as something).
bool isGone(const std::string& path) {
    struct stat info {};
    // `errno` is read only after `lstat` failed; any error other than ENOENT (such as a denied
    // permission) counts as still there, so an item that cannot be checked is never counted as
    // removed.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::string joinedFailures(const std::vector<std::string>& failures) {
    // Callers pass a non-empty list. The first failure is shown and the rest are only counted:
    // three failures give "A (and 2 more)".
    std::string text = failures.front();
    if (failures.size() > 1) {
        text += " (and " + std::to_string(failures.size() - 1) + " more)";
    }
    return text;
}

} // namespace

// A `notAllowed` error ignores `text` and always shows the fixed message; a `failed` error keeps
// the text it was given.
TrashBin::EmptyError::EmptyError(Kind kind, std::string text)
    : kind_(kind),
      description_(kind == Kind::notAllowed
                       ? "Brimvale isn't allowed to control the file manager. Turn it on in "
                         "Settings ▸ Privacy & Security ▸ Automation."
                       : std::move(text)) {}

std::string TrashBin::EmptyError::description() const {
    return description_;
}

// This is rvalue-qualified so that it chains onto the temporary made by `failed()`, as `empty`
// does before throwing.
TrashBin::EmptyError TrashBin::EmptyError::withRemoved(CleanOutcome removed) && {
    removed_ = std::move(removed);
    return std::move(*this);
}

std::optional<std::vector<std::string>> TrashBin::contents() {
    const uid_t uid = platform::Environment::current()->uid;
    const std::vector<platform::TrashFolder> folders = platform::trashFolders();
    std::vector<std::string> items;
    bool homeListed = false;
    // If the home folder cannot be listed, the whole listing fails; a volume folder that cannot be
    // listed is skipped.
    for (const platform::TrashFolder& folder : folders) {
        auto found = trashItemsOf(folder, uid);
        if (folder.isHome) {
            if (!found) {
                return std::nullopt;
            }
            homeListed = true;
        }
        if (found) {
            items.insert(items.end(), found->begin(), found->end());
        }
    }
    // If no folder is marked as home, the result is also nothing.
    if (!homeListed) {
        return std::nullopt;
    }
    return items;
}

std::optional<TrashBin::Summary> TrashBin::summary(std::stop_token stop) {
    const auto items = contents();
    if (!items) {
        return std::nullopt;
    }
    const auto sizes = trashItemSizes(*items, stop);
    return Summary{.size =
                       sum(*items, [&](const std::string& item) { return measured(sizes, item); }),
                   .count = static_cast<int>(items->size())};
}

CleanOutcome TrashBin::empty(std::stop_token stop) {
    // An unlistable home Trash is still emptied, but with an empty list nothing is counted or
    // recorded as removed.
    const std::vector<std::string> items = contents().value_or(std::vector<std::string>{});
    const auto sizes = trashItemSizes(items, stop);

    // This runs only after measuring, since sizes cannot be taken from items once they are gone.
    const std::vector<std::string> failures =
        emptyTrashFolders(platform::trashFolders(), platform::Environment::current()->uid, stop);

    // Counted also when emptying failed part-way: what went is gone for good all the same.
    CleanOutcome outcome;
    std::vector<CleanRecord::Entry> entries;
    for (const std::string& item : items) {
        if (isGone(item)) {
            const std::int64_t size = measured(sizes, item);
            outcome.addRemoved(item, size);
            entries.push_back(
                CleanRecord::Entry{.original = item, .trashed = std::nullopt, .size = size});
        }
    }
    // `record` gives nothing for an empty list of entries, so an emptying that removed nothing
    // adds no record.
    outcome.recordID =
        Trasher::shared().record(HistoryTitle::of(CleanRecord::Kind::emptiedTrash), entries);
    if (!failures.empty()) {
        // The record is written before throwing, so items removed before a failure stay in the
        // history.
        throw EmptyError::failed(joinedFailures(failures)).withRemoved(std::move(outcome));
    }
    return outcome;
}

} // namespace ferrow

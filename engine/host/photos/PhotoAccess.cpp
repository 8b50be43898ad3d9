#include "host/photos/PhotoLibraryScanner.h"

#include "host/photos/ScannedPhotos.h"
#include "host/safety/SafetyGuard.h"
#include "host/trash/Trasher.h"
#include "platform/fs/FileOps.h"
#include "platform/photolib/FolderPhotoLibrary.h"
#include "platform/trash/MoveToTrash.h"
#include "platform/trash/TrashFolders.h"

#include <set>

namespace ferrow {
namespace {

struct Moved {
    std::string original;
    platform::TrashedItem trashed;
    std::int64_t size = 0;
};

// Puts the moved items back where they were, newest first; returns the paths that could not go
// back (they stay in the Trash with their descriptions, so they can still be restored from there).
std::vector<std::string> putBack(const std::vector<Moved>& moved) {
    std::vector<std::string> stranded;
    for (auto item = moved.rbegin(); item != moved.rend(); ++item) {
        if (platform::renameNoReplace(item->trashed.location, item->original)) {
            stranded.push_back(item->original);
        } else {
            platform::removeTrashInfo(item->trashed.location);
        }
    }
    return stranded;
}

} // namespace

platform::PhotoAuthorizationStatus PhotoLibraryScanner::authorization() {
    return platform::PhotoAuthorization::status();
}

bool PhotoLibraryScanner::requestAccess() {
    const auto status = platform::PhotoAuthorization::requestAccess();
    return status == platform::PhotoAuthorizationStatus::authorized ||
           status == platform::PhotoAuthorizationStatus::limited;
}

std::vector<CleanRecord::Entry>
PhotoLibraryScanner::deleteAssets(const std::vector<std::string>& localIdentifiers) {
    const auto library = platform::FolderPhotoLibrary::current();
    // Every identifier is checked before anything moves: one refused identifier refuses all.
    std::vector<std::pair<std::string, std::int64_t>> files;
    std::set<std::string> seen;
    for (const std::string& identifier : localIdentifiers) {
        const auto path = library.path(identifier);
        if (!path || !seen.insert(*path).second) {
            continue; // no longer in the library, or named twice
        }
        // A file that is not the one the scan described (replaced, rewritten) is another photo.
        const auto now = scannedphotos::current(*path);
        if (const auto scanned = scannedphotos::recorded(library.root(), identifier);
            scanned && now != scanned) {
            continue;
        }
        try {
            SafetyGuard::validate(*path);
        } catch (const SafetyGuard::Violation& violation) {
            throw platform::PhotoLibraryError(violation.description());
        }
        files.emplace_back(*path, now ? now->size : 0);
    }

    std::vector<Moved> moved;
    for (const auto& [path, size] : files) {
        std::error_code error;
        auto trashed = platform::moveToTrash(path, error);
        if (!trashed) {
            std::string description = "Could not move \"" + path +
                                      "\" to the Trash: " + Trasher::describe(error) +
                                      ". Nothing was deleted.";
            const auto stranded = putBack(moved);
            if (!stranded.empty()) {
                description = "Could not move \"" + path +
                              "\" to the Trash: " + Trasher::describe(error) + ". " +
                              std::to_string(stranded.size()) +
                              " photo(s) already moved could not go back and stay in the Trash.";
            }
            throw platform::PhotoLibraryError(description);
        }
        moved.push_back(Moved{path, std::move(*trashed), size});
    }
    std::vector<CleanRecord::Entry> entries;
    entries.reserve(moved.size());
    for (const Moved& item : moved) {
        entries.push_back({item.original, item.trashed.location, item.size});
    }
    return entries;
}

} // namespace ferrow

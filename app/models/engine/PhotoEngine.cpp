/*
 * Runs photo scans and deletions for the folder-backed library and refuses deletions of files that
 * changed after they were scanned. After each scan, `remember` stores the device, inode, size and
 * change time of each listed file, keyed by absolute path. `move` compares them again under the
 * same mutex before anything goes to the Trash and refuses the whole batch on any mismatch.
 * `deleteAndRecord` also records the moved entries in the history, while the base version records
 * nothing.
 */
#include "models/engine/PhotoEngine.h"

#include "host/photos/FolderThumbnails.h"
#include "host/photos/PhotoLibraryScanner.h"
#include "host/trash/Trasher.h"
#include "platform/photolib/FolderPhotoLibrary.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace brimvale {
namespace {

using ferrow::PhotoGroup;
using ferrow::PhotoItem;
using ferrow::PhotoScanResult;
using ferrow::platform::FolderPhotoLibrary;

// What a scan saw of one file: a later deletion must meet the same file.
struct Seen {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    // Change time rather than modification time: it also moves on metadata changes such as a
    // permission edit, so those count as a change too.
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;

    // Defaulted equality compares all five fields, so one differing field means a different file.
    bool operator==(const Seen&) const = default;
};

std::optional<Seen> seen(const std::string& path) {
    struct stat status {};
    // `lstat` examines a symbolic link itself, which is not a regular file and so gives no record;
    // folders and missing paths give none either.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return Seen{status.st_dev, status.st_ino, status.st_size, status.st_ctim.tv_sec,
                status.st_ctim.tv_nsec};
}

std::optional<std::string> pathOf(const FolderPhotoLibrary& library, const std::string& id) {
    try {
        return library.path(id);
    } catch (const ferrow::platform::PhotoLibraryError&) {
        return std::nullopt;
    }
}

class StandardPhotoEngine final : public PhotoEngine {
public:
    ferrow::platform::PhotoAuthorizationStatus authorization() override {
        return ferrow::PhotoLibraryScanner::authorization();
    }

    bool requestAccess() override { return ferrow::PhotoLibraryScanner::requestAccess(); }

    PhotoScanResult scan(const ferrow::PhotoScanOptions& options,
                         const ferrow::ProgressHandler& progress, std::stop_token stop) override {
        // The scanner confirms exact copies by their whole contents itself.
        PhotoScanResult result = ferrow::PhotoLibraryScanner().scan(options, progress, stop);
        const auto library = FolderPhotoLibrary::current();
        remember(result, library);
        return result;
    }

    Result<std::monostate> deleteAssets(const std::vector<std::string>& identifiers) override {
        auto moved = move(identifiers);
        if (!moved.ok()) {
            return moved.failure();
        }
        return std::monostate{};
    }

    Result<std::optional<std::string>> deleteAndRecord(const std::vector<std::string>& identifiers,
                                                       const std::string& title) override {
        auto moved = move(identifiers);
        if (!moved.ok()) {
            return moved.failure();
        }
        // The entries that actually moved are recorded under `title`, and the recorder's result is
        // what the caller gets back.
        return ferrow::Trasher::shared().record(title, moved.value());
    }

    std::optional<QImage> thumbnail(const std::string& identifier, int maxSide) override {
        return ferrow::FolderThumbnails(FolderPhotoLibrary::current())
            .thumbnail(identifier, maxSide);
    }

private:
    // Moves the files of the assets to the Trash, all or nothing, when each is still the file the
    // scan saw; what moved.
    Result<std::vector<ferrow::CleanRecord::Entry>>
    move(const std::vector<std::string>& identifiers) {
        // Held through the checks and the move so that a concurrent scan cannot rewrite `seen_`
        // between the check and the deletion.
        const std::lock_guard lock(mutex_);
        try {
            const auto library = FolderPhotoLibrary::current();
            for (const std::string& id : identifiers) {
                const auto path = library.path(id);
                // For example, with identifiers [a, b] and a already gone, only b is checked, but
                // both are still passed to the deletion.
                if (!path) {
                    continue; // gone already: the library passes it over
                }
                const auto known = seen_.find(*path);
                // A path the last scan did not keep, or one whose device, inode, size or change
                // time now differ, stops the batch before any file moves; a file rewritten to the
                // same size still fails on its change time.
                if (known == seen_.end() || seen(*path) != known->second) {
                    return Failure{QCoreApplication::translate(
                                       "PhotoEngine", "\"%1\" changed after the scan. Nothing "
                                                      "was deleted; scan again first.")
                                       .arg(QString::fromStdString(id))};
                }
            }
            return ferrow::PhotoLibraryScanner::deleteAssets(identifiers);
        } catch (const ferrow::platform::PhotoLibraryError& error) {
            return Failure{QString::fromStdString(error.description())};
        } catch (const std::exception& error) {
            // Other standard exceptions are turned into text by the trasher's describe helper, so
            // failures come back as results rather than throws.
            return Failure{QString::fromStdString(ferrow::Trasher::describe(error))};
        }
    }

    // Keeps what the scan saw of each file of its result, measured as the scan measured it; a
    // file that changed while it was being scanned is not kept, so it cannot be deleted.
    void remember(const PhotoScanResult& result, const FolderPhotoLibrary& library) {
        const std::lock_guard lock(mutex_);
        const auto keep = [&](const PhotoItem& item) {
            const auto path = pathOf(library, item.id);
            if (!path) {
                return;
            }
            const auto file = seen(*path);
            // Example: an item reported at 4,000,000 bytes whose file now measures 4,100,000
            // changed during the scan, so its old record is erased and a later delete of it is
            // refused.
            if (file && file->size == item.size) {
                seen_.insert_or_assign(*path, *file);
            } else {
                seen_.erase(*path);
            }
        };
        for (const PhotoGroup& group : result.groups) {
            std::ranges::for_each(group.items, keep);
        }
        std::ranges::for_each(result.screenshots, keep);
        std::ranges::for_each(result.largeVideos, keep);
        std::ranges::for_each(result.blurry, keep);
    }

    std::mutex mutex_;
    // Grows across scans: an entry is replaced or erased only when a later scan lists the same
    // path again.
    std::map<std::string, Seen> seen_; // by absolute path
};

} // namespace

// The base version deletes, ignores the title and reports success with an empty record id.
Result<std::optional<std::string>>
PhotoEngine::deleteAndRecord(const std::vector<std::string>& identifiers, const std::string&) {
    auto deleted = deleteAssets(identifiers);
    if (!deleted.ok()) {
        return deleted.failure();
    }
    return std::optional<std::string>{};
}

std::shared_ptr<PhotoEngine> PhotoEngine::standard() {
    return std::make_shared<StandardPhotoEngine>();
}

} // namespace brimvale

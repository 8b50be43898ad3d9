#pragma once

#include "core/ScanProgress.h"
#include "core/photos/PhotoScanOptions.h"
#include "core/photos/PhotoScanResult.h"
#include "models/kit/Result.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <QImage>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace brimvale {

// The photo library: its access, its analysis, thumbnails of its assets and deleting assets.
// Tests drive the Photos model with a fake here where the folder library cannot do what a test
// needs (hold an answer, refuse a grant).
class PhotoEngine {
public:
    virtual ~PhotoEngine() = default;
    // The current access; asks nothing.
    virtual ferrow::platform::PhotoAuthorizationStatus authorization() = 0;
    // Asks for access (may block on a prompt); true for full or limited access.
    virtual bool requestAccess() = 0;
    // The analysis of the library. Exact copies are sets of files with equal contents, and the
    // files of the result are remembered as they were, so that a deletion can tell a file that
    // changed since.
    virtual ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions& options,
                                         const ferrow::ProgressHandler& progress,
                                         std::stop_token stop) = 0;
    // All or nothing; the failure carries the library's text. Refuses, deleting nothing, when a
    // file is no longer the one the last scan saw (another file, size or change time), or was
    // never part of a scan.
    virtual Result<std::monostate> deleteAssets(const std::vector<std::string>& identifiers) = 0;
    // Deletes as `deleteAssets` does and records the files moved to the Trash in the removal
    // history under `title`, so that Put Back restores them; gives the record's id (none when
    // nothing moved or the history could not be written). A library that keeps no files in the
    // Trash (a made-up one) deletes through `deleteAssets` and records nothing.
    virtual Result<std::optional<std::string>>
    deleteAndRecord(const std::vector<std::string>& identifiers, const std::string& title);
    // A thumbnail of the asset fitted inside `maxSide` squared (aspect kept); nothing when the
    // library has no image for it. Blocks while decoding: call it off the GUI thread.
    virtual std::optional<QImage> thumbnail(const std::string& identifier, int maxSide) = 0;

    // Calls the engine's folder-backed library.
    static std::shared_ptr<PhotoEngine> standard();
};

} // namespace brimvale

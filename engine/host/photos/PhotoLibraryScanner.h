#pragma once

#include "core/ScanProgress.h"
#include "core/photos/PhotoItem.h"
#include "core/photos/PhotoScanOptions.h"
#include "core/photos/PhotoScanResult.h"
#include "host/photos/ImageAnalyser.h"
#include "host/photos/PhotoLibrary.h"
#include "host/trash/CleanRecord.h"
#include "platform/photolib/PhotoAsset.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <QImage>

#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ferrow {

// The working state of one photo-library scan that the image-based phases read and change.
struct PhotoScanState {
    PhotoScanOptions options;
    ProgressHandler progress; // may be empty
    // The photo list: the items of the image assets that are not screenshots, in library order.
    std::vector<PhotoItem> photos;
    // Local identifiers of every item already placed in a group.
    std::unordered_set<std::string> grouped;
    // Aesthetics overall scores by local identifier, stored by the look-alike phase and read
    // again by the blur test.
    std::unordered_map<std::string, float> scores;
    // The result being built.
    PhotoScanResult result;
};

// The photo-library analysis.
class PhotoLibraryScanner {
public:
    // Reads the whole photo library (the folder library at the environment's Pictures folder)
    // and tells what it could give back: counts and bytes, exact duplicates (byte-identical
    // files whatever their dates: same pixel size and byte size, and equal contents; a favourite
    // is kept, else the oldest file by modification time, else the one with the shortest path,
    // the rule given as the set's second reason: "Kept: favourite", "Kept: oldest" or "Kept:
    // shortest path"), look-alikes,
    // screenshots, large videos (largest first) and blurry photos; groups by reclaimable bytes,
    // largest first. Only reads. Reports "Reading photo library", "Measuring i of n items"
    // (every 500th asset), the look-alike and sharpness reports and finally "Done". When `stop`
    // is requested (checked before each asset, each time window and each blur candidate) it
    // returns at once with what it gathered, without "Done". The photos are analysed on every
    // processor the process may use.
    PhotoScanResult scan(const PhotoScanOptions& options, const ProgressHandler& progress = {},
                         std::stop_token stop = {}) const;

    // The measured item of one asset: its resources' summed sizes, or width x height / 3 when
    // they give nothing (overflow is fatal).
    static PhotoItem item(const platform::PhotoAsset& asset);
    // "<width>x<height>-<size>": what byte-identical photos share, whatever their dates.
    static std::string duplicateKey(const PhotoItem& item);

    // The current photo access; asks nothing.
    static platform::PhotoAuthorizationStatus authorization();
    // Asks for access (see PhotoAuthorization::requestAccess); true when the library may be
    // read in full or in part.
    static bool requestAccess();
    // Moves the assets with these identifiers to the Trash, all or nothing, without a history
    // record. Identifiers that name no asset (any more) are passed over, and so are those whose
    // file is no longer the one a scan described (its size or status change time differ). Throws
    // platform::PhotoLibraryError, with nothing moved, when an identifier could name anything
    // outside the library or a path is protected, and when a move fails (the assets already
    // moved are first put back). Gives the files moved, in order, each with its place in the
    // Trash and its size, as a history record holds them.
    static std::vector<CleanRecord::Entry>
    deleteAssets(const std::vector<std::string>& localIdentifiers);

    // A thumbnail of the asset, fitted into PhotoLibrary::thumbnailSide squared; waits for the
    // library's answer (see ThumbnailReply). Nothing when the library has no local image.
    static std::optional<QImage> thumbnail(PhotoLibrary& library,
                                           const std::string& localIdentifier);

    // Look-alikes: the photos not yet grouped are cut into time windows of
    // `options.burstWindow`; each window is analysed photo by photo (feature print, and the
    // aesthetics score stored in `scores`), its prints chained with `options.similarDistance`,
    // and every cluster of two or more becomes a `similar` group appended to `result.groups`, its
    // members added to `grouped`. Reports 0.2 to 0.7 after each window. Returns false when `stop`
    // was requested before a window (the groups of the finished windows stay).
    // With `threads` above 1 the photos of several windows at a time (at least 16 photos a thread)
    // are analysed on that many threads, and the library is asked from all of them at once; the
    // windows are then grouped and reported in order, as with one thread. A stop requested while
    // such a batch is analysed ends the scan before the batch's second window.
    static bool findLookAlikes(PhotoScanState& state, PhotoLibrary& library,
                               const ImageAnalyser& analyser, std::stop_token stop = {},
                               int threads = 1);

    // Blur test: each photo not yet grouped whose aesthetics score lies strictly below
    // `options.blurryScore` is appended to `result.blurry`, favourites excepted. A score from
    // the look-alike phase is used as it is; any other photo is judged on a fresh thumbnail and
    // passes when it has none, when it cannot be analysed or when it is a utility image. Reports
    // 0.7 to 1.0 after every 50th candidate. Returns false when `stop` was requested before a
    // candidate (the blurry photos found so far stay). Does nothing when
    // `options.detectBlurry` is false. With `threads` above 1 the candidates are judged in
    // batches (16 a thread) on that many threads, and listed and reported in order; a stop
    // requested while a batch is judged ends the test before the batch's second candidate.
    static bool findBlurry(PhotoScanState& state, PhotoLibrary& library,
                           const ImageAnalyser& analyser, std::stop_token stop = {},
                           int threads = 1);
};

} // namespace ferrow

#include "host/photos/PhotoLibraryScanner.h"

#include "core/CheckedArithmetic.h"
#include "core/Sum.h"
#include "host/clutter/DuplicateFinder.h"
#include "host/photos/FolderThumbnails.h"
#include "host/photos/ImageAnalysis.h"
#include "host/photos/ScannedPhotos.h"
#include "platform/photolib/FolderPhotoLibrary.h"
#include "platform/process/Processors.h"
#include "platform/thumbnails/VideoProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace ferrow {
namespace {

void report(const ProgressHandler& progress, std::optional<double> fraction, std::string message) {
    if (progress) {
        progress(ScanProgress{.fraction = fraction, .message = std::move(message)});
    }
}

bool isPhoto(const platform::PhotoAsset& asset) {
    return asset.mediaType == platform::PhotoMediaType::image &&
           (asset.mediaSubtypes & platform::screenshotSubtype) == 0;
}

// The members whose files have equal contents, in runs of two or more in order of first
// appearance; a member whose file cannot be read joins none.
std::vector<std::vector<PhotoItem>> sameContents(const platform::FolderPhotoLibrary& library,
                                                 const std::vector<PhotoItem>& members) {
    std::vector<std::string> digests;
    std::vector<std::vector<PhotoItem>> runs;
    for (const PhotoItem& member : members) {
        std::optional<std::string> digest;
        try {
            if (const auto path = library.path(member.id)) {
                digest = DuplicateFinder::hash(*path);
            }
        } catch (const platform::PhotoLibraryError&) {
        }
        if (!digest) {
            continue;
        }
        const auto found = std::ranges::find(digests, *digest);
        if (found == digests.end()) {
            digests.push_back(*digest);
            runs.push_back({member});
        } else {
            runs[static_cast<std::size_t>(found - digests.begin())].push_back(member);
        }
    }
    std::erase_if(runs, [](const auto& run) { return run.size() < 2; });
    return runs;
}

} // namespace

PhotoItem PhotoLibraryScanner::item(const platform::PhotoAsset& asset) {
    std::int64_t size = sum(asset.resourceSizes, [](std::int64_t resource) { return resource; });
    if (size <= 0) {
        size = multipliedChecked(std::int64_t(asset.pixelWidth), std::int64_t(asset.pixelHeight),
                                 "ferrow::PhotoLibraryScanner") /
               3;
    }
    return PhotoItem{
        .id = asset.localIdentifier,
        .creationDate = asset.creationDate,
        .size = size,
        .isVideo = asset.mediaType == platform::PhotoMediaType::video,
        .isScreenshot = (asset.mediaSubtypes & platform::screenshotSubtype) != 0,
        .duration = asset.duration,
        .pixelWidth = asset.pixelWidth,
        .pixelHeight = asset.pixelHeight,
        .isFavorite = asset.isFavorite,
        .jpegQuality = asset.jpegQuality,
    };
}

std::string PhotoLibraryScanner::duplicateKey(const PhotoItem& item) {
    return std::to_string(item.pixelWidth) + "x" + std::to_string(item.pixelHeight) + "-" +
           std::to_string(item.size);
}

namespace {

// Measures each asset in turn: the total bytes, the screenshots and the large videos (largest
// first) go into the result, and the items come back by local identifier in `items`. Returns
// false when `stop` was requested before an asset.
bool measureAssets(const std::vector<platform::PhotoAsset>& assets, PhotoScanState& state,
                   std::unordered_map<std::string, PhotoItem>& items, std::stop_token stop) {
    PhotoScanResult& result = state.result;
    const std::size_t n = assets.size();
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (stop.stop_requested()) {
            return false;
        }
        PhotoItem measured = PhotoLibraryScanner::item(assets[i]);
        addChecked(result.totalBytes, measured.size, "ferrow::PhotoLibraryScanner");
        if (measured.isScreenshot) {
            result.screenshots.push_back(measured);
        }
        if (measured.isVideo && measured.size >= state.options.largeVideoBytes) {
            result.largeVideos.push_back(measured);
        }
        items.insert_or_assign(measured.id, std::move(measured));
        if (i % 500 == 0) {
            report(state.progress, double(i) / double(std::max<std::size_t>(n, 1)) * 0.2,
                   "Measuring " + std::to_string(i) + " of " + std::to_string(n) + " items");
        }
    }
    result.totalCount = static_cast<int>(n);
    std::stable_sort(result.largeVideos.begin(), result.largeVideos.end(),
                     [](const PhotoItem& a, const PhotoItem& b) { return a.size > b.size; });
    return true;
}

// Asks ffprobe, when installed, the running time of each large video whose header gave none
// (the library reads MP4 and QuickTime headers only); a video it cannot time keeps none, so no
// made-up time is shown. Returns false when `stop` was requested before a video.
bool timeLargeVideos(const platform::FolderPhotoLibrary& library, PhotoScanState& state,
                     std::stop_token stop) {
    for (PhotoItem& video : state.result.largeVideos) {
        if (stop.stop_requested()) {
            return false;
        }
        if (video.duration > 0) {
            continue;
        }
        try {
            if (const auto path = library.path(video.id)) {
                video.duration = platform::probedDuration(*path).value_or(0);
            }
        } catch (const platform::PhotoLibraryError&) {
            // Not a path of the library: left untimed.
        }
    }
    return true;
}

// The copy of a run of exact copies to keep, and the rule that chose it: a favourite, else the
// oldest file by modification time, else the one with the shortest path, else the first.
std::pair<std::string, std::string>
keptCopy(const std::vector<PhotoItem>& members,
         const std::unordered_map<std::string, const platform::PhotoAsset*>& assets) {
    if (const auto favourite = std::ranges::find_if(members, &PhotoItem::isFavorite);
        favourite != members.end()) {
        return {favourite->id, "Kept: favourite"};
    }
    const auto modified = [&](const PhotoItem& item) {
        return assets.at(item.id)->modificationDate;
    };
    const auto oldest = std::ranges::min_element(
        members, [&](const PhotoItem& a, const PhotoItem& b) { return modified(a) < modified(b); });
    const auto alsoOldest = std::ranges::count_if(
        members, [&](const PhotoItem& item) { return modified(item) == modified(*oldest); });
    if (alsoOldest == 1) {
        return {oldest->id, "Kept: oldest"};
    }
    const auto shortest =
        std::ranges::min_element(members, [&](const PhotoItem& a, const PhotoItem& b) {
            return std::pair(modified(a), a.id.size()) < std::pair(modified(b), b.id.size());
        });
    return {shortest->id, "Kept: shortest path"};
}

// The photo list, and a duplicate group for each run of exact copies among it: photos with
// one duplicate key (keys in the order first seen) whose contents are equal.
void findExactCopies(const platform::FolderPhotoLibrary& library,
                     const std::vector<platform::PhotoAsset>& assets,
                     const std::unordered_map<std::string, PhotoItem>& items,
                     PhotoScanState& state) {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::vector<PhotoItem>> duplicates;
    std::unordered_map<std::string, const platform::PhotoAsset*> photoAssets;
    for (const auto& asset : assets) {
        if (!isPhoto(asset)) {
            continue;
        }
        const auto found = items.find(asset.localIdentifier);
        if (found == items.end()) {
            continue;
        }
        state.photos.push_back(found->second);
        photoAssets.emplace(asset.localIdentifier, &asset);
        const std::string key = PhotoLibraryScanner::duplicateKey(found->second);
        auto& members = duplicates[key];
        if (members.empty()) {
            keys.push_back(key);
        }
        members.push_back(found->second);
    }
    for (const std::string& key : keys) {
        const std::vector<PhotoItem>& candidates = duplicates[key];
        if (candidates.size() < 2) {
            continue;
        }
        // Equal sizes only make copies likely: the contents decide, whatever the dates.
        std::vector<std::vector<PhotoItem>> copies = sameContents(library, candidates);
        for (std::size_t run = 0; run < copies.size(); ++run) {
            std::vector<PhotoItem>& members = copies[run];
            auto [kept, rule] = keptCopy(members, photoAssets);
            for (const auto& member : members) {
                state.grouped.insert(member.id);
            }
            const std::string id =
                "dup-" + key + (run == 0 ? std::string() : "-" + std::to_string(run + 1));
            state.result.groups.push_back(PhotoGroup{.id = id,
                                                     .kind = PhotoGroup::Kind::duplicate,
                                                     .items = std::move(members),
                                                     .bestID = std::move(kept),
                                                     .reasons = {"Exact copy", std::move(rule)}});
        }
    }
}

} // namespace

PhotoScanResult PhotoLibraryScanner::scan(const PhotoScanOptions& options,
                                          const ProgressHandler& progress,
                                          std::stop_token stop) const {
    report(progress, std::nullopt, "Reading photo library");
    const auto library = platform::FolderPhotoLibrary::current();
    const std::vector<platform::PhotoAsset> assets = library.fetchAssets(stop);
    for (const auto& asset : assets) {
        scannedphotos::remember(library.root(), asset.localIdentifier,
                                {asset.resourceSizes.empty() ? 0 : asset.resourceSizes.front(),
                                 asset.changedSeconds, asset.changedNanoseconds});
    }

    PhotoScanState state;
    state.options = options;
    state.progress = progress;
    std::unordered_map<std::string, PhotoItem> items;
    if (!measureAssets(assets, state, items, stop) || !timeLargeVideos(library, state, stop)) {
        return std::move(state.result);
    }
    findExactCopies(library, assets, items, state);

    FolderThumbnails thumbnails(library);
    const LocalImageAnalyser analyser;
    const int threads = platform::availableProcessors();
    if (!findLookAlikes(state, thumbnails, analyser, stop, threads) ||
        !findBlurry(state, thumbnails, analyser, stop, threads)) {
        return std::move(state.result);
    }
    PhotoScanResult& result = state.result;
    std::stable_sort(
        result.groups.begin(), result.groups.end(),
        [](const PhotoGroup& a, const PhotoGroup& b) { return a.reclaimable() > b.reclaimable(); });
    report(progress, 1.0, "Done");
    return std::move(result);
}

} // namespace ferrow

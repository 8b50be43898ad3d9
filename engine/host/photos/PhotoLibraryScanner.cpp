#include "host/photos/PhotoLibraryScanner.h"

#include "core/photos/PhotoGrouping.h"

#include <algorithm>

namespace ferrow {
namespace {

std::vector<PhotoItem> ungrouped(const PhotoScanState& state) {
    std::vector<PhotoItem> photos;
    for (const auto& photo : state.photos) {
        if (!state.grouped.contains(photo.id)) {
            photos.push_back(photo);
        }
    }
    return photos;
}

void report(const PhotoScanState& state, double fraction, std::string message) {
    if (state.progress) {
        state.progress(ScanProgress{.fraction = fraction, .message = std::move(message)});
    }
}

} // namespace

std::optional<QImage> PhotoLibraryScanner::thumbnail(PhotoLibrary& library,
                                                     const std::string& localIdentifier) {
    ThumbnailRequest request;
    library.requestThumbnail(localIdentifier, PhotoLibrary::thumbnailSide,
                             std::move(request.reply));
    return request.answer.wait();
}

bool PhotoLibraryScanner::findLookAlikes(PhotoScanState& state, PhotoLibrary& library,
                                         const ImageAnalyser& analyser, std::stop_token stop) {
    const auto windows = timeWindows(ungrouped(state), state.options.burstWindow);
    std::size_t total = 0;
    for (const auto& window : windows) {
        total += window.size();
    }
    std::size_t processed = 0;
    for (const auto& window : windows) {
        if (stop.stop_requested()) {
            return false;
        }
        std::vector<PrintedPhoto> prints;
        for (const auto& photo : window) {
            const auto image = thumbnail(library, photo.id);
            if (!image) {
                continue;
            }
            if (auto print = analyser.featurePrint(*image)) {
                prints.push_back(PrintedPhoto{photo, std::move(*print)});
            }
            if (const auto aesthetics = analyser.aestheticsScore(*image)) {
                state.scores[photo.id] = aesthetics->overall;
            }
            ++processed;
        }
        report(state, 0.2 + double(processed) * 0.5 / double(std::max<std::size_t>(total, 1)),
               "Comparing look-alikes · " + std::to_string(processed) + " of " +
                   std::to_string(total));
        for (auto& members : cluster(prints, state.options.similarDistance)) {
            if (members.size() < 2) {
                continue;
            }
            for (const auto& member : members) {
                state.grouped.insert(member.id);
            }
            state.result.groups.push_back(
                similarGroup(std::move(members), state.scores, analyser.scoreNoise()));
        }
    }
    return true;
}

bool PhotoLibraryScanner::findBlurry(PhotoScanState& state, PhotoLibrary& library,
                                     const ImageAnalyser& analyser, std::stop_token stop) {
    if (!state.options.detectBlurry) {
        return true;
    }
    const auto candidates = ungrouped(state);
    const std::size_t n = candidates.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (stop.stop_requested()) {
            return false;
        }
        const PhotoItem& candidate = candidates[k];
        std::optional<float> score;
        if (const auto stored = state.scores.find(candidate.id); stored != state.scores.end()) {
            score = stored->second;
        } else if (const auto image = thumbnail(library, candidate.id)) {
            const auto aesthetics = analyser.aestheticsScore(*image);
            if (aesthetics && !aesthetics->utility) {
                score = aesthetics->overall;
            }
        }
        if (score && state.options.blurryScore > *score && !candidate.isFavorite) {
            state.result.blurry.push_back(candidate);
        }
        if (k % 50 == 0) {
            report(state, 0.7 + double(k) * 0.3 / double(std::max<std::size_t>(n, 1)),
                   "Checking sharpness · " + std::to_string(k) + " of " + std::to_string(n));
        }
    }
    return true;
}

} // namespace ferrow

#include "host/photos/PhotoLibraryScanner.h"

#include "core/ParallelFor.h"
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

// Photos (or candidates) handed to each thread per batch: enough that threads finishing at
// different times leave the others little to wait for.
constexpr std::size_t perThread = 16;

// Items analysed between two looks at the stop token: one at a time on one thread.
std::size_t batchSize(int threads) {
    return threads > 1 ? static_cast<std::size_t>(threads) * perThread : 1;
}

// What one photo's thumbnail gave.
struct Sample {
    bool hasImage = false;
    std::optional<FeaturePrint> print;
    std::optional<AestheticsResult> aesthetics;
};

Sample sample(PhotoLibrary& library, const ImageAnalyser& analyser, const std::string& id,
              bool withPrint) {
    const auto image = PhotoLibraryScanner::thumbnail(library, id);
    if (!image) {
        return {};
    }
    return Sample{.hasImage = true,
                  .print = withPrint ? analyser.featurePrint(*image) : std::nullopt,
                  .aesthetics = analyser.aestheticsScore(*image)};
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
                                         const ImageAnalyser& analyser, std::stop_token stop,
                                         int threads) {
    const auto windows = timeWindows(ungrouped(state), state.options.burstWindow);
    std::size_t total = 0;
    for (const auto& window : windows) {
        total += window.size();
    }
    std::size_t processed = 0;
    for (std::size_t first = 0; first < windows.size();) {
        if (stop.stop_requested()) {
            return false;
        }
        // One window, or with more threads the windows that give each thread its share.
        std::vector<const PhotoItem*> photos;
        std::size_t end = first;
        while (end < windows.size() && (end == first || photos.size() < batchSize(threads))) {
            for (const auto& photo : windows[end]) {
                photos.push_back(&photo);
            }
            ++end;
        }
        std::vector<Sample> samples(photos.size());
        parallelFor(photos.size(), static_cast<std::size_t>(threads), {}, [&](std::size_t i) {
            samples[i] = sample(library, analyser, photos[i]->id, true);
        });
        auto sampled = samples.begin();
        for (std::size_t w = first; w < end; ++w) {
            if (w != first && stop.stop_requested()) {
                return false;
            }
            std::vector<PrintedPhoto> prints;
            for (const auto& photo : windows[w]) {
                Sample& taken = *sampled++;
                if (!taken.hasImage) {
                    continue;
                }
                if (taken.print) {
                    prints.push_back(PrintedPhoto{photo, std::move(*taken.print)});
                }
                if (taken.aesthetics) {
                    state.scores[photo.id] = taken.aesthetics->overall;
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
        first = end;
    }
    return true;
}

bool PhotoLibraryScanner::findBlurry(PhotoScanState& state, PhotoLibrary& library,
                                     const ImageAnalyser& analyser, std::stop_token stop,
                                     int threads) {
    if (!state.options.detectBlurry) {
        return true;
    }
    const auto candidates = ungrouped(state);
    const std::size_t n = candidates.size();
    for (std::size_t first = 0; first < n;) {
        if (stop.stop_requested()) {
            return false;
        }
        const std::size_t end = std::min(n, first + batchSize(threads));
        // Scores from the look-alike phase are used as they are; the others are judged afresh.
        std::vector<std::optional<float>> scores(end - first);
        std::vector<std::size_t> fresh;
        for (std::size_t k = first; k < end; ++k) {
            if (const auto stored = state.scores.find(candidates[k].id);
                stored != state.scores.end()) {
                scores[k - first] = stored->second;
            } else {
                fresh.push_back(k);
            }
        }
        parallelFor(fresh.size(), static_cast<std::size_t>(threads), {}, [&](std::size_t i) {
            const std::size_t k = fresh[i];
            const auto aesthetics = sample(library, analyser, candidates[k].id, false).aesthetics;
            if (aesthetics && !aesthetics->utility) {
                scores[k - first] = aesthetics->overall;
            }
        });
        for (std::size_t k = first; k < end; ++k) {
            if (k != first && stop.stop_requested()) {
                return false;
            }
            const PhotoItem& candidate = candidates[k];
            const std::optional<float>& score = scores[k - first];
            if (score && state.options.blurryScore > *score && !candidate.isFavorite) {
                state.result.blurry.push_back(candidate);
            }
            if (k % 50 == 0) {
                report(state, 0.7 + double(k) * 0.3 / double(std::max<std::size_t>(n, 1)),
                       "Checking sharpness · " + std::to_string(k) + " of " + std::to_string(n));
            }
        }
        first = end;
    }
    return true;
}

} // namespace ferrow

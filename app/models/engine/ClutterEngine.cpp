/*
 * Connects My Clutter's interface to the engine. The large-and-old scan goes to the clutter
 * scanner and the duplicate search to the duplicate finder, while local cloud-drive copies are
 * listed and evicted through the cloud-drive helper. Each method forwards its arguments and
 * returns the result as it is, keeping no state between calls.
 */
#include "models/engine/ClutterEngine.h"

#include "host/clouddrive/ICloudDrive.h"
#include "host/clutter/ClutterScanner.h"
#include "host/clutter/DuplicateFinder.h"

namespace brimvale {
namespace {

class StandardClutterEngine final : public ClutterEngine {
public:
    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions& options,
                                         const ferrow::ProgressHandler& progress,
                                         std::stop_token stop) override {
        return ferrow::ClutterScanner::largeAndOld(options, progress, std::move(stop));
    }
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>& roots,
                                       std::int64_t minimumSize,
                                       const std::vector<std::string>& exclusions,
                                       const ferrow::ProgressHandler& progress,
                                       std::stop_token stop) override {
        // Roots, size floor and exclusions pass through untouched; any filtering by them happens
        // inside the finder.
        return ferrow::DuplicateFinder::find(roots, minimumSize, exclusions, progress,
                                             std::move(stop));
    }
    std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t minimumSize,
                                                     std::stop_token stop) override {
        return ferrow::ICloudDrive::downloadedFiles(minimumSize, std::move(stop));
    }
    ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>& files) override {
        // Eviction reports through the same clean-outcome type as the other removals.
        return ferrow::ICloudDrive::evict(files);
    }
};

} // namespace

std::shared_ptr<ClutterEngine> ClutterEngine::standard() {
    return std::make_shared<StandardClutterEngine>();
}

} // namespace brimvale

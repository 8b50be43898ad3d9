#pragma once

#include "models/engine/ClutterEngine.h"

#include "app/support/Gate.h"

#include <atomic>
#include <optional>

namespace brimvale::testsupport {

// The real finders, with what tests need around them: the large-file list gets the extra files a
// test names (the real finder's limits start at 100 MB), and either scan may be held until the
// test lets it go.
class HeldClutterEngine final : public ClutterEngine {
public:
    std::vector<ferrow::ClutterFile> extraLarge;
    // Folders both scans report they could not read, after the real ones (the tests run as the
    // superuser, who reads every folder).
    std::vector<ferrow::UnreadableFolder> extraUnreadable;
    // Held before the duplicate scan reads anything.
    std::optional<Gate> holdDuplicates;
    // Duplicate scans that have ended (the held ones included).
    std::atomic<int> duplicateScansEnded{0};
    // Held once the large-file scan has read the disk, before it answers: the disk may change
    // between the two.
    Hold holdLarge;
    // Large-file scans that have read the disk (the held ones included).
    std::atomic<int> largeScansRead{0};

    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions& options,
                                         const ferrow::ProgressHandler& progress,
                                         std::stop_token stop) override {
        const Gate gate = holdLarge.gate();
        auto found = real_->largeAndOld(options, progress, std::move(stop));
        found.files.insert(found.files.end(), extraLarge.begin(), extraLarge.end());
        found.unreadable.insert(found.unreadable.end(), extraUnreadable.begin(),
                                extraUnreadable.end());
        ++largeScansRead;
        gate.wait();
        return found;
    }
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>& roots,
                                       std::int64_t minimumSize,
                                       const std::vector<std::string>& exclusions,
                                       const ferrow::ProgressHandler& progress,
                                       std::stop_token stop) override {
        if (holdDuplicates) {
            holdDuplicates->wait();
        }
        auto found = real_->duplicates(roots, minimumSize, exclusions, progress, std::move(stop));
        found.unreadable.insert(found.unreadable.end(), extraUnreadable.begin(),
                                extraUnreadable.end());
        ++duplicateScansEnded;
        return found;
    }
    std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t minimumSize,
                                                     std::stop_token stop) override {
        return real_->downloadedFiles(minimumSize, std::move(stop));
    }
    ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>& files) override {
        return real_->evict(files);
    }

private:
    std::shared_ptr<ClutterEngine> real_ = ClutterEngine::standard();
};

} // namespace brimvale::testsupport

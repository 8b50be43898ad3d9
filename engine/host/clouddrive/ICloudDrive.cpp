/*
 * Lists the files of the cloud-drive folder whose local copies are current, and removes those
 * local copies while keeping the items in the cloud. The overloads without a source use
 * LocalCloudStatus, and the others take any CloudStatusSource, which does the enumeration and the
 * eviction. downloadedFiles gives enumerate a visitor that collects qualifying files. evict takes
 * such a list and sums what it freed.
 */
#include "host/clouddrive/ICloudDrive.h"

#include "core/CheckedArithmetic.h"
#include "core/Dates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Paths.h"
#include "host/clouddrive/LocalCloudStatus.h"
#include "platform/HomePaths.h"

namespace ferrow {
namespace {

using std::chrono::system_clock;

// The earliest date the platform knows, standing in for a date the provider does not report.

bool isDownloadedCloudFile(const CloudItemStatus& status, std::int64_t minimumSize) {
    // Only a regular cloud file counts, and only when its local copy is the latest version and its
    // reported allocated size is at least minimumSize. A file with a newer version in the cloud is
    // left alone.
    return status.isRegularFile && status.isCloudItem &&
           status.downloading == CloudItemStatus::Downloading::current &&
           status.totalAllocatedSize.has_value() && *status.totalAllocatedSize >= minimumSize;
}

} // namespace

std::string ICloudDrive::root() {
    return paths::appending(paths::home(), "Library/Mobile Documents");
}

bool ICloudDrive::keepsCopiesHere() {
    return LocalCloudStatus::providerKeepsCopies;
}

std::vector<ClutterFile> ICloudDrive::downloadedFiles(std::int64_t minimumSize,
                                                      std::stop_token stop) {
    return downloadedFiles(LocalCloudStatus(), minimumSize, stop);
}

CleanOutcome ICloudDrive::evict(const std::vector<ClutterFile>& files) {
    return evict(LocalCloudStatus(), files);
}

std::vector<ClutterFile> ICloudDrive::downloadedFiles(const CloudStatusSource& source,
                                                      std::int64_t minimumSize,
                                                      std::stop_token stop) {
    std::vector<ClutterFile> files;
    const bool enumerated = source.enumerate(
        root(),
        [&](const CloudItem& item) {
            // A package is one document, so it is neither entered nor collected.
            if (item.isPackage) {
                return CloudStatusSource::Descend::no;
            }
            if (item.status && isDownloadedCloudFile(*item.status, minimumSize)) {
                files.push_back({item.path, *item.status->totalAllocatedSize,
                                 item.status->contentModified.value_or(distantPast),
                                 item.status->contentAccessed.value_or(distantPast)});
            }
            return CloudStatusSource::Descend::yes;
        },
        [&] { return !stop.stop_requested(); });
    // When no enumeration could start, the list is empty, the same as for a folder with no such
    // files.
    if (!enumerated) {
        return {};
    }
    // Largest first, and stable_sort keeps the enumerator's order among files of equal size.
    std::stable_sort(files.begin(), files.end(),
                     [](const ClutterFile& a, const ClutterFile& b) { return a.size > b.size; });
    return files;
}

CleanOutcome ICloudDrive::evict(const CloudStatusSource& source,
                                const std::vector<ClutterFile>& files) {
    CleanOutcome outcome;
    for (const auto& file : files) {
        // A refused eviction is recorded with its reason and the remaining files are still tried.
        // Only successes add to freed and removedCount.
        if (auto refusal = source.evict(file.url)) {
            outcome.addFailure(file.url, FailureKind::other, std::move(*refusal));
            continue;
        }
        addChecked(outcome.freed, file.size, "ICloudDrive::evict");
        ++outcome.removedCount;
        outcome.removed.push_back(file.url);
    }
    return outcome;
}

} // namespace ferrow

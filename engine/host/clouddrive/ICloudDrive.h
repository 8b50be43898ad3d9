#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "host/clouddrive/CloudStatusSource.h"
#include "host/clutter/ClutterFile.h"
#include "host/trash/CleanOutcome.h"

namespace ferrow {

// Files of the user's cloud drive that are also stored on this computer, and removal of those
// local copies (the files stay in the cloud: nothing goes to the Trash or into the history).
struct ICloudDrive {
    // "Library/Mobile Documents" in the home folder.
    static std::string root();
    // Whether a cloud-drive provider keeps downloaded copies on this computer that can be
    // removed while the files stay in the cloud. None does on this desktop: the status source
    // here (LocalCloudStatus) knows no cloud item, so nothing could ever be listed or removed.
    static bool keepsCopiesHere();

    // Cloud files whose local copy is the latest version and occupies at least `minimumSize`
    // bytes, largest first (equal sizes in the order met). Package contents are not listed. A
    // cancelled listing returns what it found, sorted the same way.
    static std::vector<ClutterFile> downloadedFiles(std::int64_t minimumSize,
                                                    std::stop_token stop = {});
    // Removes the local copy of each file in turn; each refusal is one failure and the others
    // still go. `freed` counts the sizes as listed.
    [[nodiscard]] static CleanOutcome evict(const std::vector<ClutterFile>& files);

    // The same over an explicit status source.
    static std::vector<ClutterFile> downloadedFiles(const CloudStatusSource& source,
                                                    std::int64_t minimumSize,
                                                    std::stop_token stop = {});
    [[nodiscard]] static CleanOutcome evict(const CloudStatusSource& source,
                                            const std::vector<ClutterFile>& files);
};

} // namespace ferrow

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// What the cloud-drive provider reports for one item of its folder. A value the provider does not
// report is absent.
struct CloudItemStatus {
    enum class Downloading {
        current,       // the local copy is the latest version
        downloaded,    // a local copy exists but the cloud holds a newer version
        notDownloaded, // the item lives only in the cloud
    };

    std::optional<Downloading> downloading;
    std::optional<std::int64_t> totalAllocatedSize; // bytes the local copy occupies
    std::optional<std::chrono::system_clock::time_point> contentModified;
    std::optional<std::chrono::system_clock::time_point> contentAccessed;
    bool isRegularFile = false;
    bool isCloudItem = false;
};

// One item met while enumerating the cloud-drive folder.
struct CloudItem {
    std::string path;
    std::optional<CloudItemStatus> status; // absent when its values cannot be read
    bool isPackage = false;                // a folder shown as one document
};

// The platform edge under the cloud-drive listing and eviction.
class CloudStatusSource {
public:
    virtual ~CloudStatusSource() = default;

    // Whether to go below a folder item.
    enum class Descend { yes, no };

    // Enumerates every item below `root`, hidden ones included, in the enumerator's order, and
    // enters a folder only when `visit` answers `yes` for it; `visit` answering for a file is
    // ignored. Returns false when no enumeration could be started (a missing folder gives true
    // and no items). `keepGoing` is asked before each item; false ends the enumeration.
    [[nodiscard]] virtual bool enumerate(const std::string& root,
                                         const std::function<Descend(const CloudItem&)>& visit,
                                         const std::function<bool()>& keepGoing) const = 0;

    // Removes the local copy of a cloud item, keeping it in the cloud. Nothing on success; the
    // reason in the user's words when the local copy stays.
    [[nodiscard]] virtual std::optional<std::string> evict(const std::string& path) const = 0;
};

} // namespace ferrow

#include "host/spacelens/SpaceLensScanner.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CheckedArithmetic.h"
#include "host/walker/FolderReader.h"
#include "host/walker/ParallelListing.h"
#include "host/walker/Storage.h"
#include "platform/Environment.h"
#include "platform/process/Processors.h"

namespace ferrow {
namespace {

constexpr std::int64_t progressEvery = 25'000;

// A folder whose names can be listed but whose items cannot be reached (read without search
// permission) would map as empty.
bool isFolderThatCannotBeEntered(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0;
}

// A folder's part of the map before it becomes a node: its size, and its children large enough to
// be drawn.
struct BuiltFolder {
    std::string path;
    std::int64_t size = 0;
    bool open = false; // read in part, or holding a folder read in part
    bool unreadable = false;
    bool linkedBelow = false; // a file with several links lies in it or below it
    std::vector<std::shared_ptr<SpaceNode>> children;
};

// Folders of other systems' volumes and devices the map never enters.
bool isSkippedSystemFolder(const std::string& path) {
    return path == "/System/Volumes" || path == "/Volumes" || path == "/dev";
}

void sortLargestFirst(std::vector<std::shared_ptr<SpaceNode>>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a->size > b->size; });
}

using walker::FolderRecord;
using State = FolderRecord::State;

// The tree from the folders read, in the walk's order: a folder's items in its listing order, a
// subfolder's contents before the items after it. A file with several links counts at the first
// path met so (later paths weigh 0). Files join their folder when met, folders when closed; a
// closed folder keeps its children of at least the threshold, largest first, at most
// `maxChildren`. A folder read in part (the scan stopped) and those above it stay open: they are
// kept whatever their size, their children sorted but not cut. The records are taken apart as
// they are built from (their paths move into the nodes), and a folder too small to be kept never
// becomes a node.
//
// A folder read whole with no file of several links in it or below it weighs the same wherever
// the walk meets it: it is built on the reader that finished it, several at once, while the
// others read on; the rest is built in walk order once all is read.
class TreeBuilder {
public:
    TreeBuilder(std::int64_t keepThreshold, std::size_t maxChildren)
        : keepThreshold_(keepThreshold), maxChildren_(maxChildren) {}

    static bool kept(const BuiltFolder& built, std::int64_t keepThreshold) {
        return built.open || built.unreadable || built.size >= keepThreshold;
    }

    static std::shared_ptr<SpaceNode> node(BuiltFolder&& built) {
        auto node = std::make_shared<SpaceNode>(std::move(built.path), true);
        node->size = built.size;
        node->unreadable = built.unreadable;
        node->linkedBelow = built.linkedBelow;
        node->children = std::move(built.children);
        for (const auto& child : node->children) {
            child->parent = node;
        }
        return node;
    }

    // Told by the listing of a folder read whole (on any reader): builds it now unless a file
    // with several links lies in it or below it, and frees the records of its subfolders.
    void buildRead(FolderRecord& folder) {
        if (folder.state != State::listed || folder.linkedBelow.load(std::memory_order_relaxed)) {
            return;
        }
        BuiltFolder built = buildFrom(folder);
        if (!kept(built, keepThreshold_)) {
            // Only its size will count: the rest is freed now, on this reader.
            built.path = std::string();
            built.children = {};
        }
        folder.made = std::move(built);
        folder.subfolders.clear();
    }

    BuiltFolder build(FolderRecord& folder) {
        if (auto* built = std::any_cast<BuiltFolder>(&folder.made)) {
            return std::move(*built);
        }
        return buildFrom(folder);
    }

private:
    // Safe on several threads at once for folders without a file of several links below them:
    // only those touch `seen_`.
    BuiltFolder buildFrom(FolderRecord& folder) {
        BuiltFolder built;
        built.open = folder.state == State::partial;
        built.linkedBelow = !folder.linkedFiles.empty();
        addChecked(built.size, folder.singleLinkBytes, "SpaceLensScanner");
        // The three kinds of items merged back into listing order.
        std::size_t large = 0;
        std::size_t linked = 0;
        std::size_t sub = 0;
        const auto position = [](const auto& items, std::size_t index) {
            return index < items.size() ? items[index].position : UINT32_MAX;
        };
        for (;;) {
            const std::uint32_t nextLarge = position(folder.largeFiles, large);
            const std::uint32_t nextLinked = position(folder.linkedFiles, linked);
            const std::uint32_t nextSub = position(folder.subfolders, sub);
            const std::uint32_t next = std::min({nextLarge, nextLinked, nextSub});
            if (next == UINT32_MAX) {
                break;
            }
            if (next == nextLarge) {
                const FolderRecord::File& file = folder.largeFiles[large++];
                addFile(built, folder, file.name, file.size());
            } else if (next == nextLinked) {
                const FolderRecord::File& file = folder.linkedFiles[linked++];
                const bool first = seen_.emplace(file.status.device, file.status.inode).second;
                const std::int64_t size = first ? file.size() : 0;
                addChecked(built.size, size, "SpaceLensScanner");
                addFile(built, folder, file.name, size);
            } else {
                FolderRecord& child = *folder.subfolders[sub++].record;
                if (child.state == State::pending) {
                    built.open = true; // never reached: the scan stopped first
                    continue;
                }
                BuiltFolder below;
                if (child.state == State::notEntered || child.state == State::unreadable) {
                    below.path = std::move(child.path);
                    below.unreadable = child.state == State::unreadable;
                } else {
                    below = build(child);
                }
                addChecked(built.size, below.size, "SpaceLensScanner");
                built.open = built.open || below.open;
                built.linkedBelow = built.linkedBelow || below.linkedBelow;
                if (kept(below, keepThreshold_)) {
                    built.children.push_back(node(std::move(below)));
                }
            }
        }
        auto& children = built.children;
        if (!built.open) {
            std::erase_if(children, [&](const auto& child) {
                return child->size < keepThreshold_ && !child->unreadable;
            });
        }
        sortLargestFirst(children);
        if (!built.open && children.size() > maxChildren_) {
            children.resize(maxChildren_);
        }
        built.path = std::move(folder.path);
        return built;
    }

    // A file's own node when it is large enough; its bytes are already in the folder's size.
    void addFile(BuiltFolder& built, const FolderRecord& folder, const std::string& name,
                 std::int64_t size) {
        if (size < keepThreshold_) {
            return;
        }
        // Items below a root given with a trailing "/" are named with one "/" only.
        std::string path = folder.path;
        if (folder.parent == nullptr && !path.empty() && path.back() == '/') {
            path.pop_back();
        }
        path += '/';
        path += name;
        auto node = std::make_shared<SpaceNode>(std::move(path), false);
        node->size = size;
        built.children.push_back(std::move(node));
    }

    struct Hash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& key) const noexcept {
            return std::hash<ino_t>{}(key.second) ^ (std::hash<dev_t>{}(key.first) << 1);
        }
    };

    const std::int64_t keepThreshold_;
    const std::size_t maxChildren_;
    std::unordered_set<std::pair<dev_t, ino_t>, Hash> seen_;
};

} // namespace

std::shared_ptr<SpaceNode> SpaceLensScanner::scan(const std::string& root,
                                                  std::int64_t keepThreshold, int maxChildren,
                                                  const ProgressHandler& progress,
                                                  std::stop_token stop) {
    if (maxChildren < 0) {
        std::fputs("SpaceLensScanner::scan: negative children limit\n", stderr);
        std::abort();
    }
    if (isFolderThatCannotBeEntered(root)) {
        return nullptr;
    }
    walker::ItemStatus status;
    if (!walker::statusAt(AT_FDCWD, root.c_str(), status) || !S_ISDIR(status.mode)) {
        return nullptr;
    }
    const walker::ReaderPlan plan = walker::readerPlan(
        walker::storageOf(root, status.device, platform::Environment::current()->sysRoot),
        platform::availableProcessors());
    walker::ListingOptions options;
    options.keepThreshold = keepThreshold;
    options.readers = plan.watchDisk ? plan.readers : plan.waitingReaders;
    options.progressEvery = progressEvery;
    TreeBuilder builder(keepThreshold, static_cast<std::size_t>(maxChildren));
    options.folderRead = [&builder](FolderRecord& folder) { builder.buildRead(folder); };
    options.enters = [](const std::string& path, std::string_view) {
        return !isSkippedSystemFolder(path);
    };
    const std::unique_ptr<FolderRecord> listed =
        walker::listTree(root, status.device, status.inode, options, progress, stop);
    // A root folder that could not be read answers nothing rather than an empty map.
    if (listed->state == State::unreadable || listed->state == State::pending) {
        return nullptr;
    }
    return TreeBuilder::node(builder.build(*listed));
}

} // namespace ferrow

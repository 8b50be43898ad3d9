#include "host/clutter/DuplicateIndex.h"

#include "core/Dates.h"
#include "core/Paths.h"
#include "host/clutter/ClutterWalk.h"
#include "host/walker/FileWalker.h"
#include "host/walker/FolderReader.h"
#include "host/walker/ParallelListing.h"
#include "host/walker/Storage.h"
#include "platform/Environment.h"
#include "platform/fs/RealPath.h"
#include "platform/process/Processors.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow::clutter {
namespace {

using walker::FolderRecord;

// The exclusions as a walk of canonical roots meets them: each text as given, and beside it the
// text with its links resolved the way the roots are (its folder alone when the text ends part-way
// through a name, as a plain prefix may).
std::vector<std::string> canonicalExclusions(const std::vector<std::string>& exclusions) {
    std::vector<std::string> result;
    for (const std::string& text : exclusions) {
        result.push_back(text);
        if (text.empty() || text.front() != '/') {
            continue;
        }
        const std::string plain = paths::normalized(text);
        std::optional<std::string> resolved = platform::realPath(plain);
        if (!resolved && plain != "/") {
            if (const auto folder = platform::realPath(paths::parent(plain))) {
                resolved = paths::appending(*folder, paths::lastComponent(plain));
            }
        }
        if (!resolved) {
            continue;
        }
        if (text.back() == '/' && resolved->back() != '/') {
            *resolved += '/';
        }
        if (*resolved != text) {
            result.push_back(std::move(*resolved));
        }
    }
    return result;
}

// The candidates of the file at `path`, when it is one.
void addCandidate(std::string path, std::string_view name, const walker::ItemStatus& status,
                  std::int64_t minimumSize, std::vector<DuplicateCandidate>& seen) {
    const std::int64_t allocated = status.blocks * 512;
    if (allocated < minimumSize || !S_ISREG(status.mode) || name.starts_with('.')) {
        return;
    }
    seen.push_back(DuplicateCandidate{ClutterFile{std::move(path), allocated,
                                                  fromEpochSeconds(status.modified),
                                                  fromEpochSeconds(status.accessed)},
                                      FileIdentity{status.device, status.inode, status.length}});
}

// The candidates of a listed tree, in walk order (a folder's items in its listing order, a
// subfolder's contents before the items after it), and the folders entered that could not be
// read, told to `reports` in that order as well.
void collectCandidates(const FolderRecord& root, std::int64_t minimumSize,
                       const FileWalker::Reports& reports, std::vector<DuplicateCandidate>& seen) {
    struct Frame {
        const FolderRecord* folder;
        std::size_t prefix; // the length of the path its items are appended to
        std::size_t large = 0;
        std::size_t linked = 0;
        std::size_t sub = 0;
    };
    const auto position = [](const auto& items, std::size_t index) {
        return index < items.size() ? items[index].position : UINT32_MAX;
    };
    const auto tellUnreadable = [&](const FolderRecord& folder) {
        if (folder.error != 0 && reports.unreadable) {
            FileWalker::Entry entry;
            entry.path = folder.path;
            reports.unreadable(entry, folder.error);
        }
    };
    // Items below a root given with a trailing "/" are named with one "/" only.
    const std::size_t rootPrefix =
        !root.path.empty() && root.path.back() == '/' ? root.path.size() - 1 : root.path.size();
    tellUnreadable(root);
    if (root.state == FolderRecord::State::unreadable) {
        return;
    }
    std::vector<Frame> frames{{&root, rootPrefix}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const FolderRecord& folder = *frame.folder;
        const std::uint32_t nextLarge = position(folder.largeFiles, frame.large);
        const std::uint32_t nextLinked = position(folder.linkedFiles, frame.linked);
        const std::uint32_t nextSub = position(folder.subfolders, frame.sub);
        const std::uint32_t next = std::min({nextLarge, nextLinked, nextSub});
        if (next == UINT32_MAX) {
            frames.pop_back();
            continue;
        }
        if (next == nextSub) {
            const FolderRecord& child = *folder.subfolders[frame.sub++].record;
            if (child.state == FolderRecord::State::notEntered) {
                continue;
            }
            tellUnreadable(child);
            if (child.state != FolderRecord::State::unreadable) {
                frames.push_back({&child, child.path.size()});
            }
            continue;
        }
        const FolderRecord::File& file = next == nextLarge ? folder.largeFiles[frame.large++]
                                                           : folder.linkedFiles[frame.linked++];
        std::string path;
        path.reserve(frame.prefix + 1 + file.name.size());
        path.append(folder.path, 0, frame.prefix);
        path += '/';
        path += file.name;
        addCandidate(std::move(path), file.name, file.status, minimumSize, seen);
    }
}

// The regular files of at least `minimumSize` bytes below the roots, hidden ones and excluded
// folders left out, in walk order; nothing when stopped. A file met by several paths (hard links,
// roots inside one another, a folder mounted twice) is there at each. The folders are listed by
// the shared parallel lister, the folders the clutter scans leave out never entered. The folders
// that could not be read go to `reports`.
std::vector<DuplicateCandidate> walkCandidates(const std::vector<std::string>& roots,
                                               std::int64_t minimumSize,
                                               const std::vector<std::string>& exclusions,
                                               WalkReports& reports, std::stop_token stop) {
    std::vector<DuplicateCandidate> seen;
    const std::vector<std::string> excluded = canonicalExclusions(exclusions);
    const std::set<std::string> profileFolders = profileDataFolders();
    for (const std::string& given : roots) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto root = platform::realPath(given);
        walker::ItemStatus status;
        if (!root || !walker::statusAt(AT_FDCWD, root->c_str(), status)) {
            continue;
        }
        if (!S_ISDIR(status.mode)) {
            addCandidate(*root, paths::lastComponent(*root), status, minimumSize, seen);
            continue;
        }
        if (!entersFolder(*root, false, excluded, profileFolders, MusicLibraries::enter)) {
            continue;
        }
        const FileWalker::Reports walkReports = reports.nextWalk();
        const walker::ReaderPlan plan = walker::readerPlan(
            walker::storageOf(*root, status.device, platform::Environment::current()->sysRoot),
            platform::availableProcessors());
        walker::ListingOptions options;
        options.keepThreshold = minimumSize;
        options.readers = plan.watchDisk ? plan.readers : plan.waitingReaders;
        options.progressEvery = 0;
        options.enters = [&](const std::string& path, std::string_view) {
            return entersFolder(path, true, excluded, profileFolders, MusicLibraries::enter);
        };
        options.listed = walkReports.listed;
        const std::unique_ptr<FolderRecord> listed =
            walker::listTree(*root, status.device, status.inode, options, {}, stop);
        if (stop.stop_requested()) {
            return {};
        }
        collectCandidates(*listed, minimumSize, walkReports, seen);
    }
    if (stop.stop_requested()) {
        return {};
    }
    return seen;
}

// The positions in `seen` of one length's files, in walk order, each file (device and inode)
// once, at the first path the walk met: a file is never its own copy. `scratch` is room to reuse.
void keepFirstPathOfEachFile(const std::vector<DuplicateCandidate>& seen,
                             std::vector<std::size_t>& positions,
                             std::vector<std::size_t>& scratch) {
    scratch = positions;
    std::sort(scratch.begin(), scratch.end(), [&](std::size_t a, std::size_t b) {
        const FileIdentity& first = seen[a].identity;
        const FileIdentity& second = seen[b].identity;
        if (first.device != second.device) {
            return first.device < second.device;
        }
        return first.inode != second.inode ? first.inode < second.inode : a < b;
    });
    const auto sameFile = [&](std::size_t a, std::size_t b) {
        return seen[a].identity.device == seen[b].identity.device &&
               seen[a].identity.inode == seen[b].identity.inode;
    };
    scratch.erase(std::unique(scratch.begin(), scratch.end(), sameFile), scratch.end());
    if (scratch.size() == positions.size()) {
        return;
    }
    std::sort(scratch.begin(), scratch.end());
    positions.swap(scratch);
}

// The files grouped by the logical length the walk read, each file once; groups of one left out,
// the longest first, each in walk order. The files are moved out of `seen`, which is left with no
// room: the lists are all that stays. Whether a file is still the one the walk saw is asked when
// it is opened.
std::vector<std::vector<DuplicateCandidate>> listsByLength(std::vector<DuplicateCandidate>& seen) {
    // Positions in `seen`, longest first and in walk order within a length: ordering these
    // rather than the files themselves needs no second copy of the files.
    std::vector<std::size_t> order(seen.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::int64_t lengthA = seen[a].identity.length;
        const std::int64_t lengthB = seen[b].identity.length;
        return lengthA != lengthB ? lengthA > lengthB : a < b;
    });
    // Longest first, so that the dearest comparisons start first when they run side by side.
    std::vector<std::vector<DuplicateCandidate>> lists;
    std::vector<std::size_t> positions;
    std::vector<std::size_t> scratch;
    for (std::size_t first = 0; first < order.size();) {
        const std::int64_t length = seen[order[first]].identity.length;
        std::size_t end = first + 1;
        while (end < order.size() && seen[order[end]].identity.length == length) {
            ++end;
        }
        if (end - first >= 2) {
            positions.assign(order.begin() + static_cast<std::ptrdiff_t>(first),
                             order.begin() + static_cast<std::ptrdiff_t>(end));
            keepFirstPathOfEachFile(seen, positions, scratch);
        } else {
            positions.clear();
        }
        if (positions.size() >= 2) {
            std::vector<DuplicateCandidate>& list = lists.emplace_back();
            list.reserve(positions.size());
            for (const std::size_t position : positions) {
                list.push_back(std::move(seen[position]));
            }
        }
        first = end;
    }
    std::vector<DuplicateCandidate>().swap(seen);
    return lists;
}

} // namespace

CandidateIndex indexCandidates(const std::vector<std::string>& roots, std::int64_t minimumSize,
                               const std::vector<std::string>& exclusions,
                               const ProgressHandler& progress, std::stop_token stop) {
    WalkReports reports(progress, "Indexed", stop);
    std::vector<DuplicateCandidate> seen =
        walkCandidates(roots, minimumSize, exclusions, reports, stop);
    if (stop.stop_requested()) {
        return {};
    }
    return {listsByLength(seen), reports.unreadable()};
}

} // namespace ferrow::clutter

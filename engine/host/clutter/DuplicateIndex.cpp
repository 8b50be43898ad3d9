#include "host/clutter/DuplicateIndex.h"

#include "core/Paths.h"
#include "host/clutter/ClutterWalk.h"
#include "host/walker/FileWalker.h"
#include "platform/fs/RealPath.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>

#include <sys/stat.h>

namespace ferrow::clutter {
namespace {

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

// The regular files of at least `minimumSize` bytes below the roots, hidden ones and excluded
// folders left out, in walk order; nothing when stopped. A file met by several paths (hard links,
// roots inside one another, a folder mounted twice) is there at each. The folders that could not
// be read go to `reports`.
std::vector<DuplicateCandidate> walkCandidates(const std::vector<std::string>& roots,
                                               std::int64_t minimumSize,
                                               const std::vector<std::string>& exclusions,
                                               WalkReports& reports, std::stop_token stop) {
    using Decision = FileWalker::Decision;
    using Kind = FileWalker::VisitKind;
    std::vector<DuplicateCandidate> seen;
    const std::vector<std::string> excluded = canonicalExclusions(exclusions);
    const std::set<std::string> profileFolders = profileDataFolders();
    for (const std::string& given : roots) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto root = platform::realPath(given);
        if (!root) {
            continue;
        }
        FileWalker::walkHinted(
            *root,
            [&](const FileWalker::Visit& visit) {
                if (stop.stop_requested()) {
                    return Decision::stop;
                }
                if (visit.kind == Kind::directoryPre) {
                    return folderDecision(visit.entry, excluded, profileFolders,
                                          MusicLibraries::enter);
                }
                if (visit.kind == Kind::directoryPost) {
                    return Decision::proceed;
                }
                const FileWalker::Entry& entry = visit.entry;
                if (entry.allocatedSize >= minimumSize && S_ISREG(entry.mode) &&
                    !paths::lastComponent(entry.path).starts_with('.')) {
                    seen.push_back(
                        DuplicateCandidate{ClutterFile{entry.path, entry.allocatedSize,
                                                       entry.modified, entry.accessed},
                                           FileIdentity{entry.device, entry.inode, entry.length}});
                }
                return Decision::proceed;
            },
            [](std::string_view name) { return entersFolderNamed(name, MusicLibraries::enter); },
            stop, reports.nextWalk());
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

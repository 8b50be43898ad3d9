#include "host/clutter/DuplicateIndex.h"

#include "core/ParallelFor.h"
#include "host/clutter/ClutterWalk.h"
#include "host/walker/FileWalker.h"
#include "host/walker/Paths.h"
#include "host/walker/SeenFiles.h"
#include "platform/fs/RealPath.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>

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

// The file's identity for reading it later: its logical length as the file system reports it
// (the allocated size when that cannot be read); nothing when the path no longer is a regular
// file.
std::optional<FileIdentity> identityOf(const FileWalker::Entry& entry) {
    struct stat info {};
    if (::lstat(entry.path.c_str(), &info) != 0) {
        return FileIdentity{entry.device, entry.inode, entry.allocatedSize};
    }
    if (!S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_size)};
}

// The regular files of at least `minimumSize` bytes below the roots, hidden ones and excluded
// folders left out, each file (device and inode) once, in walk order; nothing when stopped.
std::vector<FileWalker::Entry> walkCandidates(const std::vector<std::string>& roots,
                                              std::int64_t minimumSize,
                                              const std::vector<std::string>& exclusions,
                                              const ProgressHandler& progress,
                                              std::stop_token stop) {
    using Decision = FileWalker::Decision;
    using Kind = FileWalker::VisitKind;
    std::int64_t counter = 0;
    std::vector<FileWalker::Entry> seen;
    walker::SeenFiles indexed;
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
        FileWalker::walk(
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
                ++counter;
                if (progress && counter % filesPerProgressReport == 0) {
                    progress(
                        ScanProgress{std::nullopt, "Indexed " + groupedCount(counter) + " files"});
                }
                const FileWalker::Entry& entry = visit.entry;
                if (entry.allocatedSize >= minimumSize && S_ISREG(entry.mode) &&
                    !paths::lastComponent(entry.path).starts_with('.') &&
                    indexed.firstSight(entry)) {
                    seen.push_back(entry);
                }
                return Decision::proceed;
            },
            stop);
    }
    if (stop.stop_requested()) {
        return {};
    }
    return seen;
}

// The identities of the walked files, looked up side by side: one more look-up per candidate.
std::vector<std::optional<FileIdentity>> identitiesOf(const std::vector<FileWalker::Entry>& seen,
                                                      int threads, std::stop_token stop) {
    std::vector<std::optional<FileIdentity>> identities(seen.size());
    // One more thread for every 256 look-ups, up to `threads`.
    const std::size_t lookUpThreads =
        1 + std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)) - 1,
                                  seen.size() / 256);
    parallelFor(seen.size(), lookUpThreads, stop,
                [&](std::size_t i) { identities[i] = identityOf(seen[i]); });
    return identities;
}

// The files still regular, grouped by logical length; groups of one left out, the longest first.
std::vector<std::vector<DuplicateCandidate>>
listsByLength(const std::vector<FileWalker::Entry>& seen,
              const std::vector<std::optional<FileIdentity>>& identities) {
    std::unordered_map<std::int64_t, std::vector<DuplicateCandidate>> byLength;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (const auto& identity = identities[i]) {
            const FileWalker::Entry& entry = seen[i];
            byLength[identity->length].push_back(DuplicateCandidate{
                ClutterFile{entry.path, entry.allocatedSize, entry.modified, entry.accessed},
                *identity});
        }
    }
    std::vector<std::vector<DuplicateCandidate>> lists;
    for (auto& [length, list] : byLength) {
        if (list.size() >= 2) {
            lists.push_back(std::move(list));
        }
    }
    // Longest first, so that the dearest comparisons start first when they run side by side.
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
        return a.front().identity.length > b.front().identity.length;
    });
    return lists;
}

} // namespace

std::vector<std::vector<DuplicateCandidate>>
indexCandidates(const std::vector<std::string>& roots, std::int64_t minimumSize,
                const std::vector<std::string>& exclusions, const ProgressHandler& progress,
                std::stop_token stop, int threads) {
    const std::vector<FileWalker::Entry> seen =
        walkCandidates(roots, minimumSize, exclusions, progress, stop);
    if (stop.stop_requested()) {
        return {};
    }
    const auto identities = identitiesOf(seen, threads, stop);
    if (stop.stop_requested()) {
        return {};
    }
    return listsByLength(seen, identities);
}

} // namespace ferrow::clutter

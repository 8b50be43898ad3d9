#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/DuplicateSet.h"
#include "host/readability/Readability.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// What a duplicate search found.
struct DuplicateSearch {
    std::vector<DuplicateSet> sets;
    // The folders below the roots (or a root itself) that could not be read, in walk order: their
    // files were never compared.
    std::vector<UnreadableFolder> unreadable;

    bool operator==(const DuplicateSearch&) const = default;
};

// Byte-identical files: equal logical length, then equal whole content, compared byte for byte
// (by SHA-256 digests of the whole content for more files of one length than may be open at
// once). Removes nothing.
struct DuplicateFinder {
    // Searches the roots in order (each made canonical first) for files of at least
    // `minimumSize` allocated bytes, never entering hidden folders, the folders named in
    // ClutterScanner::skippedHomeFolders, the application data folders of the Linux profile
    // (clutter::profileDataFolders), application, photo library and build archive packages,
    // or folders whose path begins with an exclusion text (as given, or with its links resolved
    // like the roots'). Hidden files, links, FIFOs and other
    // non-regular files are never compared, and one file (device and inode) appears at most once
    // whatever paths lead to it, so a file is never its own copy. Returns the sets, largest
    // reclaimable first; each set's files earliest modified first, the first being the keeper;
    // and the folders entered that could not be read.
    //
    // `threads` is the number of threads this call reads files on: 0 for one per processor
    // available to the process, 1 for the calling thread alone. The result does not depend on it.
    // Reports "Indexed N files" while walking (every 20,000 items listed, a large folder's
    // included while it is read) and "Comparing contents · i of n groups" while comparing. Once
    // `stop` is requested the walk ends (giving nothing) or the comparing stops (giving the sets
    // found so far).
    static DuplicateSearch find(const std::vector<std::string>& roots, std::int64_t minimumSize,
                                const std::vector<std::string>& exclusions,
                                const ProgressHandler& progress = {}, std::stop_token stop = {},
                                int threads = 0);

    // The SHA-256 of a regular file's first `limit` bytes (the whole file without a limit) as
    // 64 lowercase hexadecimal digits; nothing when the path cannot be opened for reading or is
    // not a regular file (links are not followed). A read failing part-way ends the digest there.
    static std::optional<std::string> hash(const std::string& path,
                                           std::optional<std::int64_t> limit = std::nullopt);
};

} // namespace ferrow

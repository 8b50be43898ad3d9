#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/ClutterFile.h"
#include "host/clutter/ContentFile.h"
#include "host/readability/Readability.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow::clutter {

// A file that may have copies: what the walk saw of it.
struct DuplicateCandidate {
    ClutterFile file;
    FileIdentity identity;
};

// What the walk found: the lists of candidates, and the folders it could not read.
struct CandidateIndex {
    std::vector<std::vector<DuplicateCandidate>> lists;
    std::vector<UnreadableFolder> unreadable;
};

// Walks the roots (made canonical; a root that cannot be resolved gives nothing) and returns the
// lists of two or more candidates of one logical length, longest first; each list in walk order;
// with the folders entered that could not be read, in walk order.
// A candidate is a regular file of at least `minimumSize` allocated bytes whose name does not
// begin with "."; each file (device and inode) is indexed once, whatever paths lead to it.
// Reports "Indexed N files" every 20,000 items listed, while a folder is read as well as between
// folders. The identities (device, inode, logical length) are those the walk read. Returns
// nothing once `stop` is requested.
CandidateIndex indexCandidates(const std::vector<std::string>& roots, std::int64_t minimumSize,
                               const std::vector<std::string>& exclusions,
                               const ProgressHandler& progress, std::stop_token stop);

} // namespace ferrow::clutter

#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/DuplicateIndex.h"
#include "host/clutter/DuplicateSet.h"

#include <stop_token>
#include <vector>

namespace ferrow::clutter {

// Bytes at the head of a file whose digest sorts candidates before any file is read in full.
inline constexpr std::int64_t headLength = 65'536;

// Compares each list of candidates of one length: by the SHA-256 of the first 64 KiB, then by
// whole content (files whose first 4 KiB no other file of the list shares are dropped first, as
// they cannot agree further). Returns the sets in list order, each set's files earliest modified
// first (equal dates in list order). Reports "Comparing contents · i of n groups" before every
// 50th list. With `threads` above 1 the files are read on that many threads owned by this call;
// the result is the same as with one; an empty list gives no set. Once `stop` is requested, the
// sets of the lists finished before the first unfinished one are returned.
std::vector<DuplicateSet>
compareCandidates(const std::vector<std::vector<DuplicateCandidate>>& lists,
                  const ProgressHandler& progress, std::stop_token stop, int threads);

} // namespace ferrow::clutter

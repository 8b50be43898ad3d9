#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/DuplicateIndex.h"
#include "host/clutter/DuplicateSet.h"

#include <cstdint>
#include <stop_token>
#include <vector>

namespace ferrow::clutter {

// Compares each list of candidates of one length by whole content, each file opened once and
// read side by side with the others of its list (ContentDigest.h: groupByContent); a list with
// more files than one thread may hold open is first split by the first 4 KiB of each. Returns
// the sets in list order, each set's files earliest modified first (equal dates in list order).
// Reports "Comparing contents · i of n groups" before every 50th list. With `threads` above 1 the
// lists are compared on up to that many threads owned by this call, fewer when there is little
// to read (comparisonThreads); the result is the same as with one; an empty list gives no set.
// Once `stop` is requested, the sets of the lists finished before the first unfinished one are
// returned.
std::vector<DuplicateSet>
compareCandidates(const std::vector<std::vector<DuplicateCandidate>>& lists,
                  const ProgressHandler& progress, std::stop_token stop, int threads);

// Threads worth starting to compare `files` candidates holding `bytes` in all: one, and one more
// for every 256 files or 32 MiB, at most `most`. Pure.
int comparisonThreads(std::size_t files, std::int64_t bytes, int most);

} // namespace ferrow::clutter

/*
 * Runs a duplicate search: the index walks the roots into candidate lists of equal length, the
 * comparison splits those lists into sets of identical content, and the sets are then ordered by
 * reclaimable bytes. It also exposes a single-file SHA-256 digest.
 */
#include "host/clutter/DuplicateFinder.h"

#include "host/clutter/ContentDigest.h"
#include "host/clutter/DuplicateComparison.h"
#include "host/clutter/DuplicateIndex.h"
#include "platform/process/Processors.h"

#include <algorithm>

namespace ferrow {

DuplicateSearch DuplicateFinder::find(const std::vector<std::string>& roots,
                                      std::int64_t minimumSize,
                                      const std::vector<std::string>& exclusions,
                                      const ProgressHandler& progress, std::stop_token stop,
                                      int threads) {
    // Zero or a negative count means one thread per available processor.
    threads = threads > 0 ? threads : platform::availableProcessors();
    clutter::CandidateIndex index =
        clutter::indexCandidates(roots, minimumSize, exclusions, progress, stop);
    std::vector<DuplicateSet> sets =
        clutter::compareCandidates(index.lists, progress, stop, threads);
    // A stable sort keeps the comparison's list order (longest files first) among sets that free
    // the same space.
    std::stable_sort(sets.begin(), sets.end(), [](const DuplicateSet& a, const DuplicateSet& b) {
        return a.reclaimable() > b.reclaimable();
    });
    return {std::move(sets), std::move(index.unreadable)};
}

std::optional<std::string> DuplicateFinder::hash(const std::string& path,
                                                 std::optional<std::int64_t> limit) {
    // No expected identity is given, so any regular file at the path is digested.
    auto file = clutter::ContentFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    clutter::ContentBuffer buffer;
    return clutter::hexString(clutter::digestContent(*file, limit, buffer));
}

} // namespace ferrow

#include "host/walker/DiskPace.h"

#include <algorithm>

namespace ferrow::walker {
namespace {

// Weights of the newest read in the moving averages: the fetch time follows the last dozen
// fetches or so, the share and the cached time the last few dozen reads.
constexpr double fetchWeight = 1.0 / 8;
constexpr double readWeight = 1.0 / 32;

double moved(double average, double sample, double weight, std::int64_t samples) {
    // The first samples weigh more, so that the average starts from what was seen.
    const double effective =
        samples <= 1 ? 1.0 : std::max(weight, 1.0 / static_cast<double>(samples));
    return average + (sample - average) * effective;
}

} // namespace

void DiskPace::add(Duration duration, bool fetchedBlocks) {
    if (limit_) {
        return;
    }
    const auto nanoseconds = static_cast<double>(duration.count());
    if (fetchedBlocks) {
        ++fetches_;
        fetchNanoseconds_ = moved(fetchNanoseconds_, nanoseconds, fetchWeight, fetches_);
    } else {
        ++cachedReads_;
        cachedNanoseconds_ = moved(cachedNanoseconds_, nanoseconds, readWeight, cachedReads_);
    }
    share_ = moved(share_, fetchedBlocks ? 1.0 : 0.0, readWeight, fetches_ + cachedReads_);
    limit_ = fetches_ >= fetchesToJudge && share_ >= fetchingShare &&
             fetchNanoseconds_ >= static_cast<double>(slowFetch.count()) &&
             fetchNanoseconds_ >= slowerThanCached * cachedNanoseconds_;
}

} // namespace ferrow::walker

#pragma once

#include <chrono>
#include <cstdint>

namespace ferrow::walker {

// Tells, from the folder reads of one walk, whether the disk is what its readers wait for, so
// that more readers are worth starting. It takes a sustained measure, never one read: the reads
// that fetched blocks from the disk must be many, a fair share of the recent reads, and slow for
// the device, that is slower than a seek-bound disk serves a read and several times slower than
// the reads of the same walk that fetched nothing. A disk that serves its fetches fast (a
// virtual disk that calls itself rotational, a tree mostly in the page cache) never qualifies,
// and neither do reads slowed by busy processors alone, which fetch nothing. Once the disk was
// found to be the limit it stays so for the walk. Not thread-safe: its owner guards it.
class DiskPace {
public:
    using Duration = std::chrono::nanoseconds;

    // Fetching reads seen before any decision.
    static constexpr std::int64_t fetchesToJudge = 16;
    // The typical fetching read must take at least this long: a seek, not a transfer.
    static constexpr Duration slowFetch = std::chrono::milliseconds(5);
    // ... and this many times the typical read that fetched nothing.
    static constexpr double slowerThanCached = 4.0;
    // ... and fetching reads must be at least this share of the recent reads.
    static constexpr double fetchingShare = 0.125;

    // One folder read: how long it took, and whether its thread fetched blocks from the disk
    // meanwhile.
    void add(Duration duration, bool fetchedBlocks);
    bool diskIsTheLimit() const { return limit_; }

private:
    std::int64_t fetches_ = 0;
    std::int64_t cachedReads_ = 0;
    double fetchNanoseconds_ = 0;  // moving average of the reads that fetched blocks
    double cachedNanoseconds_ = 0; // moving average of those that fetched nothing
    double share_ = 0;             // moving share of the reads that fetched blocks
    bool limit_ = false;
};

} // namespace ferrow::walker

/*
 * Records each file's device and inode pair in a hash set so that a repeat is recognised.
 */
#include "host/walker/SeenFiles.h"

#include "core/HashCombine.h"

#include <functional>

namespace ferrow::walker {

std::size_t SeenFiles::Hash::operator()(const std::pair<dev_t, ino_t>& key) const noexcept {
    std::size_t seed = std::hash<dev_t>{}(key.first);
    hashCombine(seed, std::hash<ino_t>{}(key.second));
    return seed;
}

bool SeenFiles::firstSight(const FileWalker::Entry& entry) {
    // emplace sets second to false when the pair is already in the set, so every later sight
    // returns false.
    return seen_.emplace(entry.device, entry.inode).second;
}

} // namespace ferrow::walker

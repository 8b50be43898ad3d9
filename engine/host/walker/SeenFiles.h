#pragma once

#include "host/walker/FileWalker.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

#include <sys/types.h>

namespace ferrow::walker {

// The files a scan has already taken, each known by its device and inode, so that a file reached
// by several paths (hard links, roots inside one another) is taken once.
class SeenFiles {
public:
    // True the first time the file of `entry` is offered, false for every later path to it.
    bool firstSight(const FileWalker::Entry& entry);

    // The same for a scan of one walk, in which a file with a single link can only be met once:
    // only files with other links are remembered, so the set stays small.
    bool firstSightInOneWalk(const FileWalker::Entry& entry) {
        return entry.links <= 1 || firstSight(entry);
    }

private:
    struct Hash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& key) const noexcept;
    };
    std::unordered_set<std::pair<dev_t, ino_t>, Hash> seen_;
};

} // namespace ferrow::walker

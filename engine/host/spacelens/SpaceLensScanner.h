#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include "core/ScanProgress.h"
#include "host/spacelens/SpaceNode.h"

namespace ferrow {

// Builds the folder-size tree of one root in one walk.
struct SpaceLensScanner {
    // The tree of `root`: every folder carries the allocated size of everything below it, a file
    // with several links counted once, at the first path met (later paths weigh 0); only
    // files and folders of at least `keepThreshold` bytes become nodes, at most `maxChildren` per
    // folder, largest first. Answers nothing for a root that does not exist, is not a folder or
    // cannot be read. A cancelled scan returns the part built so far. Progress is reported every
    // 25,000 files, on the calling thread. A negative `maxChildren` is a fatal error.
    static std::shared_ptr<SpaceNode> scan(const std::string& root, std::int64_t keepThreshold,
                                           int maxChildren, const ProgressHandler& progress = {},
                                           std::stop_token stop = {});
};

} // namespace ferrow

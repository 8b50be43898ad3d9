#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimvale::bench {

// What the bare walk asks of every item: the fields a folder map or a duplicate search needs.
struct FloorFile {
    std::string path;
    std::int64_t length = 0; // logical bytes
};

struct FloorWalkResult {
    std::int64_t files = 0;
    std::int64_t folders = 0;
    std::int64_t allocatedBytes = 0;   // each file (device and inode) once
    std::vector<FloorFile> candidates; // regular files of at least the minimum, when asked
};

struct FloorWalkOptions {
    int threads = 0;                    // 0: one per processor this process may run on
    bool skipHidden = false;            // leave out hidden files and folders
    std::int64_t candidateMinimum = -1; // below 0: collect no candidates
};

// The least a parallel walk can do: each folder listed with getdents64 and each item's status read
// with statx asking only for type, inode, link count, blocks and length, folders handed out to
// one thread per processor, never following links or leaving the root's device.
FloorWalkResult floorWalk(const std::string& root, const FloorWalkOptions& options);

// Processors this process may run on (taskset narrows them).
int usableProcessors();

} // namespace brimvale::bench

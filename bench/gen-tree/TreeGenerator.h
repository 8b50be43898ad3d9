#pragma once

#include <cstdint>
#include <string>

namespace brimvale::bench {

// Settings of a generated home-like tree. The same settings always give the same tree: names,
// sizes, contents, links and dates all come from the seed.
struct TreeSpec {
    // mixed: source trees, caches, documents, photos and music in a few fixed areas.
    // home: the size and folder distributions of a real home (see HomeTree.h).
    enum class Profile { mixed, home };

    std::string root;           // created if missing; must be empty or absent
    std::int64_t files = 10000; // regular files to create (links come on top)
    std::uint64_t seed = 1;
    double sizeScale = 1.0;   // multiplies every file size (0.01 for quick trees)
    bool withSpecials = true; // hard links, symbolic links, a sparse file, odd names
    Profile profile = Profile::mixed;
};

struct TreeSummary {
    std::int64_t regularFiles = 0;
    std::int64_t hardLinks = 0;
    std::int64_t symbolicLinks = 0;
    std::int64_t duplicateFiles = 0; // files whose bytes equal an earlier file's
    std::int64_t sameHeadFiles = 0;  // files sharing their first 64 KiB with an earlier one only
    std::int64_t lastByteFiles = 0;  // files equal to an earlier one but for their last byte
    std::int64_t folders = 0;        // folders made below the root (home profile)
    std::int64_t logicalBytes = 0;
};

// Writes the tree; throws std::runtime_error when the file system refuses.
TreeSummary generateTree(const TreeSpec& spec);

} // namespace brimvale::bench

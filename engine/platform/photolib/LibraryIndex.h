#pragma once

#include <set>
#include <string>

namespace ferrow::platform {

// The library's own marks on its assets, kept in a small JSON file in the library's root:
//     {"favorites": ["Trips/beach.jpg", ...], "hidden": ["private/x.jpg", ...]}
// Identifiers are paths relative to the root, as UTF-8 text.
struct LibraryIndex {
    std::set<std::string> favorites;
    std::set<std::string> hidden;

    // The index file's name in the root.
    static constexpr const char* fileName = ".library-index.json";

    // Reads the index of the library at `root`. A missing, oversized or undecodable file, and
    // entries that are not texts, mark nothing; the file is never changed.
    static LibraryIndex read(const std::string& root);
};

} // namespace ferrow::platform

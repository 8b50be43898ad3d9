/*
 * Picks the file a duplicate set keeps and the bytes freed by removing the rest, and hashes a set
 * from its id and each of its files in order.
 */
#include "host/clutter/DuplicateSet.h"

#include "core/HashCombine.h"
#include "core/Sum.h"

#include <cstdio>
#include <cstdlib>

namespace ferrow {

const ClutterFile& DuplicateSet::keeper() const {
    if (files.empty()) {
        std::fputs("DuplicateSet::keeper: empty set\n", stderr);
        std::abort();
    }
    // Strict less-than keeps the first of equal earliest dates: modification dates 5, 3, 3 choose
    // the second file.
    const ClutterFile* choice = &files.front();
    for (const ClutterFile& file : files) {
        if (file.modified < choice->modified) {
            choice = &file;
        }
    }
    return *choice;
}

std::int64_t DuplicateSet::reclaimable() const {
    return sum(files, [](const ClutterFile& file) { return file.size; }) - keeper().size;
}

} // namespace ferrow

std::size_t
std::hash<ferrow::DuplicateSet>::operator()(const ferrow::DuplicateSet& set) const noexcept {
    std::size_t seed = std::hash<std::string>{}(set.id);
    for (const ferrow::ClutterFile& file : set.files) {
        ferrow::hashCombine(seed, std::hash<ferrow::ClutterFile>{}(file));
    }
    return seed;
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// What one removal achieved: bytes freed, items removed, and what stayed where it was and why.
struct CleanOutcome {
    struct Failure {
        std::string path;   // the item's path with the home folder shown as "~", or a group name
        std::string reason; // why it stayed
        bool operator==(const Failure&) const = default;
    };

    std::int64_t freed = 0; // the callers' sizes of the removed items; nothing is measured again
    int removedCount = 0;
    std::vector<Failure> failures; // in the order met
    // The history record this removal added, so that Put Back restores exactly that record;
    // nothing when no record was added.
    std::optional<std::string> recordID;

    // Adds the other outcome's freed bytes and count, appends its failures after these, and takes
    // its record when this outcome has none (partial removals are merged in the order they ran,
    // the move to the Trash first).
    void merge(const CleanOutcome& other);
};

} // namespace ferrow

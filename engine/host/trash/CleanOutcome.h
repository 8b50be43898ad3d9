#pragma once

#include "core/FailureKind.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ferrow {

// What one removal achieved: bytes freed, items removed (and which), and what stayed where it was
// and why.
struct CleanOutcome {
    struct Failure {
        std::string path;   // the item's path with the home folder shown as "~", or a group name
        std::string reason; // why it stayed, in words
        FailureKind kind = FailureKind::other;
        // The item's path as the caller gave it; empty for a failure that stands for no one item
        // (an administrator prompt declined, a removal that ended without answering for all).
        std::string given = {};
        bool operator==(const Failure&) const = default;
    };

    std::int64_t freed = 0; // the callers' sizes of the removed items; nothing is measured again
    int removedCount = 0;
    std::vector<Failure> failures; // in the order met
    // The history record this removal added, so that Put Back restores exactly that record;
    // nothing when no record was added.
    std::optional<std::string> recordID;
    // The paths of the items that went, as their callers gave them, in the order they went; an
    // item that went with another one (inside a removed folder, or cleared by the same run of a
    // tool) is named too, though `removedCount` counts the removal once.
    std::vector<std::string> removed = {};
    // Of the removed items, those deleted for good by the removal gate (from the Trash, or as
    // administrator) rather than moved to the Trash: their bytes and their count.
    std::int64_t deletedBytes = 0;
    int deletedCount = 0;

    // Counts the item given as `given` as removed, freeing `size`.
    void addRemoved(const std::string& given, std::int64_t size);
    // The same for an item deleted for good.
    void addDeleted(const std::string& given, std::int64_t size);
    // Adds the failure line of the item given as `given`, shown as `path` (the home as "~").
    void addFailure(const std::string& given, const std::string& path, FailureKind kind,
                    std::string reason);
    // The same, shown as the given path itself.
    void addFailure(const std::string& given, FailureKind kind, std::string reason);

    // The given paths at which nothing is left: the items removed, and those that stayed because
    // nothing was there. What a caller lists of the removed items can follow this without
    // looking at the disk again.
    std::set<std::string> gone() const;

    // Adds the other outcome's freed bytes, counts and removed items, appends its failures after
    // these, and takes its record when this outcome has none (partial removals are merged in the
    // order they ran, the move to the Trash first).
    void merge(const CleanOutcome& other);
};

} // namespace ferrow

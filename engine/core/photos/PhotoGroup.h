#pragma once

#include "core/photos/PhotoItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// A set of photos of which all but the kept one (`bestID`) are proposed for deletion.
struct PhotoGroup {
    // What binds the items together.
    enum class Kind {
        duplicate, // byte-identical files, whatever their dates
        similar,   // taken close together, with close image feature prints
    };

    std::string id; // "dup-" + duplicate key, or "sim-" + the kept item's id
    Kind kind = Kind::duplicate;
    std::vector<PhotoItem> items; // two or more, in library order
    std::string bestID;
    std::vector<std::string> reasons;

    // What deleting every item but the kept one frees: the sizes of the items whose id differs
    // from `bestID`, in item order. An overflow is fatal.
    std::int64_t reclaimable() const;

    bool operator==(const PhotoGroup&) const = default;
};

// "duplicate" or "similar".
std::string_view rawValue(PhotoGroup::Kind kind);
// The kind of an exact raw value; nothing for any other text (letter case included).
std::optional<PhotoGroup::Kind> photoGroupKindFromRawValue(std::string_view raw);

} // namespace ferrow

template <> struct std::hash<ferrow::PhotoGroup::Kind> {
    std::size_t operator()(ferrow::PhotoGroup::Kind kind) const noexcept {
        return std::hash<std::string_view>{}(ferrow::rawValue(kind));
    }
};

template <> struct std::hash<ferrow::PhotoGroup> {
    std::size_t operator()(const ferrow::PhotoGroup& group) const noexcept {
        using ferrow::hashCombine;
        std::size_t seed = std::hash<std::string>{}(group.id);
        hashCombine(seed, std::hash<ferrow::PhotoGroup::Kind>{}(group.kind));
        for (const auto& item : group.items) {
            hashCombine(seed, std::hash<ferrow::PhotoItem>{}(item));
        }
        hashCombine(seed, std::hash<std::string>{}(group.bestID));
        for (const auto& reason : group.reasons) {
            hashCombine(seed, std::hash<std::string>{}(reason));
        }
        return seed;
    }
};

/*
 * Works out the bytes a group frees and maps group kinds to and from their raw text. The reverse
 * lookup tries each kind through rawValue, so the two directions always agree.
 */
#include "core/photos/PhotoGroup.h"

#include "core/Sum.h"

#include <array>

namespace ferrow {

std::int64_t PhotoGroup::reclaimable() const {
    return sum(items, [this](const PhotoItem& item) {
        // Any item whose id equals bestID adds 0, not only the first such item.
        return item.id == bestID ? std::int64_t{0} : item.size;
    });
}

std::string_view rawValue(PhotoGroup::Kind kind) {
    switch (kind) {
    case PhotoGroup::Kind::duplicate:
        return "duplicate";
    case PhotoGroup::Kind::similar:
        return "similar";
    }
    // Reached only for a value outside the two enumerators; such a value reads as the first kind.
    return "duplicate";
}

std::optional<PhotoGroup::Kind> photoGroupKindFromRawValue(std::string_view raw) {
    for (const auto kind : {PhotoGroup::Kind::duplicate, PhotoGroup::Kind::similar}) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace ferrow

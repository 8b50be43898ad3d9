#pragma once

#include "core/Safety.h"
#include "host/junk/CleanAction.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// One removable thing a junk rule found. Items are selected by path (`id`), so two items with the
// same path are one selection even when they differ otherwise.
struct JunkItem {
    // The file or folder to remove; for a simulator or a Docker prune, the location its mode
    // gives.
    std::string url{};
    // The display name (an application's name, a device name, a file name).
    std::string name{};
    // A second line of text, possibly empty; the scan driver may prefix it with "In use · ".
    std::string detail{};
    // Bytes that removal frees, as measured during the scan.
    std::int64_t size = 0;
    Safety safety = Safety::safe;
    // The `id` of the rule that found it.
    std::string ruleID{};
    CleanAction action = CleanAction::trash();
    // When the item last changed, if its mode knows.
    std::optional<std::chrono::system_clock::time_point> modified{};

    const std::string& id() const { return url; }

    // Member by member, in declaration order.
    bool operator==(const JunkItem&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::JunkItem> {
    std::size_t operator()(const ferrow::JunkItem& item) const noexcept;
};

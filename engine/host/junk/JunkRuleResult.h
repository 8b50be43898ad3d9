#pragma once

#include "core/Sum.h"
#include "host/junk/JunkItem.h"
#include "host/junk/JunkRule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrow {

// What one rule found in a scan.
struct JunkRuleResult {
    // The rule that ran.
    JunkRule rule{};
    // Its findings; after the scan driver, largest first.
    std::vector<JunkItem> items{};
    // A location of the rule exists but its contents could not be listed.
    bool accessDenied = false;
    // With `accessDenied`: the folder that stayed closed is this user's own, kept shut by its
    // own permissions (which the user may change), not by another owner or a link.
    bool deniedByOwnPermissions = false;

    const std::string& id() const { return rule.id; }
    // The sum of the items' sizes; 0 without items.
    std::int64_t size() const {
        return sum(items, [](const JunkItem& item) { return item.size; });
    }
};

} // namespace ferrow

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

    const std::string& id() const { return rule.id; }
    // The sum of the items' sizes; 0 without items.
    std::int64_t size() const {
        return sum(items, [](const JunkItem& item) { return item.size; });
    }
};

} // namespace ferrow

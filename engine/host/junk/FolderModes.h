#pragma once

#include "host/apps/AppNameIndex.h"
#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// The scanning modes that turn a rule's folders into found items. The scan driver calls one mode
// per rule; the "In use" downgrade, exclusions, sorting and dropping of empty results happen
// there, so the modes return their items in the order found.
namespace ferrow::JunkScanner {

// The entries directly inside a folder in file-system order (hidden ones included, ".DS_Store"
// and ".localized" left out), or nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> children(const std::string& folder);

// How a found entry is shown: the application's name (from the scan's `names`) for a cache folder
// named after a bundle identifier, a build folder without its hash suffix, otherwise the entry's
// own name.
std::string displayName(const std::string& entry, const JunkRule& rule, AppNameIndex& names);

// Every entry directly inside each of the rule's folders, except excluded names and entries
// smaller than the rule's minimum size, is one item, named through the scan's `names`.
JunkRuleResult contents(const JunkRule& rule, AppNameIndex& names, std::stop_token stop = {});
// The same for one rule alone, with an index of its own.
JunkRuleResult contents(const JunkRule& rule, std::stop_token stop = {});

// Each of the rule's paths that holds something is one item.
JunkRuleResult whole(const JunkRule& rule, std::stop_token stop = {});

// Marks the newest device-support folder of each device model for review, since it is copied
// again when the device is connected.
JunkRuleResult keepNewestDeviceSupport(JunkRuleResult result);

} // namespace ferrow::JunkScanner

#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <set>
#include <stop_token>
#include <string>

namespace ferrow::JunkScanner {

// Entries directly inside the rule's folders (its own paths, then the folders of its Linux
// locations: the user's download folder) whose lower-cased extension is one of `extensions` and
// whose modification date lies more than `olderThanDays` days back. Folders that cannot be listed
// contribute nothing; the result is never marked as refused.
JunkRuleResult files(const JunkRule& rule, const std::set<std::string>& extensions,
                     int olderThanDays, std::stop_token stop = {});

} // namespace ferrow::JunkScanner

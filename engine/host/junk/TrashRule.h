#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <stop_token>

namespace ferrow::JunkScanner {

// What already lies in the user's Trash folders (the home Trash, then each mounted volume's), one
// item per entry, for review and for deletion for good. Refused only when the home Trash exists,
// cannot be listed and nothing at all was found.
JunkRuleResult trash(const JunkRule& rule, std::stop_token stop = {});

} // namespace ferrow::JunkScanner

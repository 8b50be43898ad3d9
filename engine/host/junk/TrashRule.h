#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <stop_token>

namespace ferrow::JunkScanner {

// What already lies in the user's Trash folders (the home Trash, then each mounted volume's), one
// item per entry, for review and for deletion for good, each measured at any depth. A Trash folder
// that is refused (a link, not a folder, not the user's: platform::trashFolderFault) offers
// nothing. Refused only when the home Trash exists, is refused or cannot be listed, and nothing
// at all was found.
JunkRuleResult trash(const JunkRule& rule, std::stop_token stop = {});

} // namespace ferrow::JunkScanner

#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <stop_token>

namespace ferrow::JunkScanner {

// Every entry of the rule's backup folder is one item for review, named after the device it
// backs up and described by the device's product name and the age of the backup.
JunkRuleResult backups(const JunkRule& rule, std::stop_token stop = {});

} // namespace ferrow::JunkScanner

#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"
#include "host/junk/JunkScanOptions.h"

#include <stop_token>

namespace ferrow::JunkScanner {

// The dependency folders of projects untouched for more than `olderThanDays` days, under the
// options' project roots (the default roots when there are none) and outside their exclusions.
// Folders of at least 1 MiB are offered, for review when the project keeps a lockfile and with
// care otherwise. Never marked as refused.
JunkRuleResult projectDependencies(const JunkRule& rule, int olderThanDays,
                                   const JunkScanOptions& options, std::stop_token stop = {});

} // namespace ferrow::JunkScanner

#pragma once

#include "core/ScanProgress.h"
#include "host/junk/JunkItem.h"
#include "host/junk/JunkRuleResult.h"
#include "host/junk/JunkScanOptions.h"
#include "host/trash/CleanOutcome.h"

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

// The junk scan and the junk clean: the two entry points the Cleanup module calls. The scanning
// modes of the single rules live beside this header, one header per mode.
namespace ferrow::JunkScanner {

// Runs the catalogue's rules one after another (the system group only when the options include
// it, the rules whose items need an administrator only while the administrator prompt can be
// asked for) and returns, in catalogue order, the result of every rule that found something or
// could not read its locations (the latter only for rules whose kind of junk exists on this
// desktop, existsOnThisDesktop). Reports the fraction of rules done and the title of the rule about
// to run before each rule, then 1.0 with "Done". A stop request ends the scan within one directory
// entry or item; it then returns what it has collected, the interrupted rule's findings included.
// An item an earlier rule already found (the same path, or inside an item found) is left out, so
// nothing is offered or counted twice. Blocks its caller; never fails.
std::vector<JunkRuleResult> scan(const JunkScanOptions& options,
                                 const ProgressHandler& progress = {}, std::stop_token stop = {});

// The steps every rule's findings pass through, in this order: a `safe` item changed less than an
// hour before `now` (that is not deleted for good) is marked "In use · " and left for review;
// items whose path begins with one of `exclusions` (plain text, case-sensitive) are dropped; the
// rest are ordered by size, largest first, equal sizes keeping their order.
JunkRuleResult refined(JunkRuleResult result, const std::vector<std::string>& exclusions,
                       std::chrono::system_clock::time_point now);

// Removes the confirmed items, each the way its action says, and reports one outcome for all:
// the Trash moves (recorded under `title`), the deletions for good of items already in a Trash
// folder (recorded as "Emptied Trash"), the simulators, Docker's prune, and last the system items
// behind one administrator prompt (recorded under `title` followed by " (system)"). Failures come
// in that order. Each path is removed once: an item whose path an earlier item names, or that
// lies inside another item, goes with that item and is neither removed again nor reported as
// failed; once that item went, the outcome names it among the removed items all the same (so do
// further Docker items once the prune ran). A tool's failure is shown under the simulator's
// identifier or as "Docker", with the item's path as given. Blocks its caller for as long as the
// removals and commands take, so call it on a worker thread; never throws.
[[nodiscard]] CleanOutcome clean(const std::vector<JunkItem>& items, const std::string& title);

} // namespace ferrow::JunkScanner

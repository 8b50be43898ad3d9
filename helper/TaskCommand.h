#pragma once

#include <string>
#include <vector>

namespace brimvale::helper {

// Runs the maintenance tasks of the fixed table (adminhelper::taskIDs) one after the other and
// answers for each on `output` with the removal protocol's line, the task's id in place of a
// path ("ok TAB dns", "failed TAB purge TAB reason"):
//   dns    /usr/bin/resolvectl flush-caches
//   purge  writes back the file systems' dirty pages, then "3" to /proc/sys/vm/drop_caches
// Returns removedStatus when every task succeeded, someFailedStatus otherwise; refusedStatus
// when an answer cannot be written. `tasks` have been checked (adminhelper::parse).
int runTasks(const std::vector<std::string>& tasks, int output);

} // namespace brimvale::helper

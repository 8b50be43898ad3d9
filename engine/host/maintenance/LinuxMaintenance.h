#pragma once

#include "host/maintenance/Maintenance.h"
#include "platform/Environment.h"

#include <optional>
#include <vector>

namespace ferrow {

// The task as the Linux desktop runs it: its commands from the environment's command table
// (resolvectl, sync and the kernel's drop_caches switch, localsearch or tracker3, the desktop
// and MIME database tools on the user's folders, fc-cache), or nothing when the task has no
// Linux counterpart or its program is not installed.
std::optional<MaintenanceTask> linuxTask(const MaintenanceTask& task,
                                         const platform::Environment& environment);

// The tasks this machine can run, in the table's order: a task whose own programs are installed
// (looked for under the environment's stand-in for "/") as it stands, otherwise its Linux form;
// a task with neither is not offered.
std::vector<MaintenanceTask> offeredHere(std::vector<MaintenanceTask> table,
                                         const platform::Environment& environment);

} // namespace ferrow

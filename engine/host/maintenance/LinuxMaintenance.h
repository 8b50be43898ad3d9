#pragma once

#include "host/maintenance/TaskCommands.h"
#include "platform/Environment.h"

#include <optional>
#include <string>

namespace ferrow {

// The commands of the task with this id on a Linux desktop, from the environment's command table
// (resolvectl, sync and the kernel's drop_caches switch, localsearch or tracker3, the desktop
// and MIME database tools on the user's folders, fc-cache), or nothing when the task has no
// Linux form or its program is not installed.
std::optional<TaskCommands> linuxCommands(const std::string& id,
                                          const platform::Environment& environment);

} // namespace ferrow

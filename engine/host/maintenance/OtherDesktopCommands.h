#pragma once

#include "host/maintenance/TaskCommands.h"
#include "platform/Environment.h"

#include <optional>
#include <string>

namespace ferrow {

// The command lines the task table was first written with, for the programs of another desktop
// system at fixed absolute paths (a DNS cache tool, a memory purge, a search indexer, a file type
// register, a snapshot tool, a font database tool, a preview manager, and sqlite3 on Mail's
// message index at `mailIndex`). No Linux system holds those programs; a stand-in for "/" may.
// The commands of the task with this id when every program they start is installed under the
// environment's stand-in for "/", else nothing.
std::optional<TaskCommands> otherDesktopCommands(const std::string& id,
                                                 const platform::Environment& environment,
                                                 const std::string& mailIndex = {});

} // namespace ferrow

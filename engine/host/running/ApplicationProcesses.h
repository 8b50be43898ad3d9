#pragma once

#include "host/running/ProcessTable.h"
#include "host/running/RunningApplications.h"

#include <vector>

namespace ferrow {

// The processes of one running application, the ones quitting it reaches: every process of its
// desktop application scope when its root process runs in one (as the scope's "cgroup.procs"
// lists them); otherwise the root, its descendants, and the members of the process group when the
// root leads that group (a child that left the tree, started anew in the background, keeps the
// group). Never anything outside the application: a process below another running application's
// root (an application it started, listed on its own) is left out, and so are other users'
// processes, zombies and this program's own process. The root first, then in pid order.
std::vector<ProcessIdentity> applicationProcesses(const ProcessTable& table,
                                                  const ProcessIdentity& root,
                                                  const std::vector<RunningApplication>& running);

// Sends `signal` to every process of the running application whose root process is `root`, each
// only while it is still the process that was seen (pid and start time), the root first. With
// SIGKILL, what the application started meanwhile is looked for again and ended too, for a few
// rounds at most. False when `root` is no running application now or its root process could not
// be signalled.
bool signalApplication(const ProcessIdentity& root, int signal);

} // namespace ferrow

#pragma once

#include "platform/admin/AdminBackend.h"

#include <memory>

namespace ferrow::platform {

// The production backend: `pkexec /bin/sh -c SCRIPT` for a script and `pkexec PROGRAM ARGS...`
// for a program, which gets its standard input through pkexec (program paths from the
// environment's command table, "pkexec" and "sh"). polkit shows the prompt of the action that
// matches the program and its first argument: for the administrator helper, installed with its
// policy (io.brimvale.Brimvale.policy), the action of its verb, whose message shows the helper's
// command line and so the summary the caller put there (AdminHelperCall.h); for anything else,
// or the helper outside its installed place, polkit's generic prompt for running a program as
// the superuser. `prompt` itself has no place there and is not shown.
//
// pkexec answers 126 when the prompt is dismissed and 127 when it refuses or fails, and otherwise
// passes on the program's status. So that a script ending with 126 or 127 is never taken for
// pkexec's own answer, the script runs inside a small wrapper that reports its status on a last
// line of the error output and always ends with 0. A program is run as it is: it must never end
// with 126 itself (127 is a failure either way).
class PkexecBackend : public AdminBackend {
public:
    // Unavailable while the command table's "pkexec" is no executable file, or while its
    // administrator helper is none (adminHelperUnavailableReason).
    [[nodiscard]] std::optional<std::string> unavailableReason() const override;
    AdminOutcome run(const std::string& script, const std::string& prompt) override;
    AdminProgramOutcome runProgram(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input, const std::string& prompt) override;
};

// The backend used when the environment names none.
std::shared_ptr<AdminBackend> defaultAdminBackend();

} // namespace ferrow::platform

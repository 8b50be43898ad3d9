#pragma once

#include "platform/admin/AdminBackend.h"

#include <memory>

namespace ferrow::platform {

// The production backend: `pkexec /bin/sh -c SCRIPT` (program paths from the environment's
// command table, "pkexec" and "sh"). polkit shows its own prompt for running a program as the
// superuser; it has no place for a caller's text, so `prompt` is not shown.
//
// pkexec answers 126 when the prompt is dismissed and 127 when it refuses or fails, and otherwise
// passes on the program's status. So that a script ending with 126 or 127 is never taken for
// pkexec's own answer, the script runs inside a small wrapper that reports its status on a last
// line of the error output and always ends with 0.
class PkexecBackend : public AdminBackend {
public:
    AdminOutcome run(const std::string& script, const std::string& prompt) override;
};

// The backend used when the environment names none.
std::shared_ptr<AdminBackend> defaultAdminBackend();

} // namespace ferrow::platform

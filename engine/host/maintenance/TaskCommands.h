#pragma once

#include <string>
#include <vector>

namespace ferrow {

// How a maintenance task runs: as the user or through the administrator helper, and its shell
// command lines in order.
struct TaskCommands {
    bool needsAdmin = false;
    std::vector<std::string> commands;
};

// Whether `path` is an absolute path to an executable regular file (also at the end of a link).
bool isProgram(const std::string& path);

} // namespace ferrow

#pragma once

#include <optional>
#include <string>

namespace ferrow::platform {

// The program a command names: an absolute path as it is, a bare name looked up in the
// environment's program folders (the first executable file of that name); nothing when it is
// not found or cannot be told (a relative path, a field code such as "%U").
std::optional<std::string> findProgram(const std::string& command);

// An optional helper program by its logical name: the environment's command table entry when the
// table names one (and it can be run), else the first executable of that name in the program
// folders; nothing when it is not installed.
std::optional<std::string> installedCommand(const std::string& name);

} // namespace ferrow::platform

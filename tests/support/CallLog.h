#pragma once

#include <string>
#include <vector>

namespace ferrow::testsupport {

// The calls recorded in the log of a fake program: one call a line, each argument followed by the
// unit separator (0x1F). No log: no calls.
std::vector<std::vector<std::string>> readCallLog(const std::string& log);

} // namespace ferrow::testsupport

/*
 * Checks that a path is absolute, a regular file after following links, and executable by the
 * caller's real ids.
 */
#include "host/maintenance/TaskCommands.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {

bool isProgram(const std::string& path) {
    struct stat status {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace ferrow

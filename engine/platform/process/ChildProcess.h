#pragma once

#include <string>
#include <vector>

namespace ferrow::platform {

// What a finished child process left behind. Both streams are raw bytes.
struct [[nodiscard]] ChildResult {
    // The exit code, the number of the signal that ended the child, or -1 when it never started.
    int status = -1;
    std::string out;
    // The child's error output, or the reason it could not be started.
    std::string err;
};

// Runs the program at the absolute path `executable` with `arguments` (no shell, no search of
// PATH) and captures both of its output streams. Standard input, environment and working folder
// are this process's own.
//
// Both pipes are drained together, so a child writing megabytes to each never blocks. The child
// is looked at every 20 milliseconds; once `timeoutSeconds` have passed it is sent SIGTERM, and
// SIGKILL if it is still running a few seconds later. A time-out that is not finite means none.
// After the child has ended, its pipes are read to their end, for at most a second more when a
// descendant keeps them open. Never throws.
ChildResult runChild(const std::string& executable, const std::vector<std::string>& arguments,
                     double timeoutSeconds);

// The same with `input` as the child's whole standard input. It is handed over as a file held in
// memory, so a child that writes before it has read everything never waits on this process.
ChildResult runChild(const std::string& executable, const std::vector<std::string>& arguments,
                     double timeoutSeconds, const std::string& input);

} // namespace ferrow::platform

#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace ferrow {

// This program among the running applications: the program registers its application id once at
// start, and the listing then reports its own process under that id (whatever scope or terminal
// started it), so it can tell itself apart and never offers to quit itself.
struct OwnApplication {
    std::string id;   // reverse-DNS application id, also the desktop entry's name
    std::string name; // the name shown for it
    pid_t pid = 0;    // its process
};

// Registers the program's identity (none to forget it). Call before any listing runs.
void setOwnApplication(std::optional<OwnApplication> own);
// The registered identity, if any.
std::optional<OwnApplication> ownApplication();
// The registered application id; none when nothing was registered.
std::optional<std::string> ownApplicationID();

} // namespace ferrow

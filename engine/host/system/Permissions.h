#pragma once

#include "platform/desktop/Desktop.h"

#include <string>

namespace ferrow {

// Revealing a file in the file manager. What this user can read is the readability probe's
// (host/readability).
struct Permissions {
    static platform::RevealOutcome revealInFinder(const std::string& path);
};

} // namespace ferrow

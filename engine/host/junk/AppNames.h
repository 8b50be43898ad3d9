#pragma once

#include <optional>
#include <string>

namespace ferrow {

// Application names by bundle identifier, with a process-wide cache of the names found. A failed
// lookup is not cached, so a later call looks again.
struct AppNames {
    // The name of the installed application with this identifier; nothing for an identifier
    // without "." (never looked up) or one no installed application carries.
    static std::optional<std::string> name(const std::string& bundleID);
};

} // namespace ferrow

/*
 * Accepts a name for a command line only when it is non-empty, starts with neither '-' nor '.',
 * and uses only letters, digits and . - _ + :, so it cannot be read as an option.
 */
#include "host/apps/linux/LinuxApps.h"

namespace ferrow::linuxapps {

bool isSafeToolName(std::string_view name) {
    if (name.empty() || name.front() == '-' || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == '+' ||
                           c == ':';
        if (!plain) {
            return false;
        }
    }
    return true;
}

} // namespace ferrow::linuxapps

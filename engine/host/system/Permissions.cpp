/*
 * Forwards the reveal request unchanged to the platform's file-manager call.
 */
#include "host/system/Permissions.h"

namespace ferrow {

platform::RevealOutcome Permissions::revealInFinder(const std::string& path) {
    return platform::revealInFileManager(path);
}

} // namespace ferrow

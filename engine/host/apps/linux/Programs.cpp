#include "host/apps/linux/LinuxApps.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"

#include <unistd.h>

namespace ferrow::linuxapps {

std::optional<std::string> resolveProgram(const std::string& command) {
    if (command.empty() || command.find('%') != std::string::npos) {
        return std::nullopt;
    }
    if (command.front() == '/') {
        return command;
    }
    if (command.find('/') != std::string::npos) {
        return std::nullopt;
    }
    for (const std::string& folder : platform::Environment::current()->programFolders) {
        const std::string path = paths::appending(folder, command);
        if (::access(path.c_str(), X_OK) == 0 && !paths::isDirectory(path)) {
            return path;
        }
    }
    return std::nullopt;
}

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

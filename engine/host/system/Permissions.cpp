#include "host/system/Permissions.h"

#include "platform/Environment.h"
#include "platform/fs/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

std::string resolved(const std::string& probe) {
    if (probe.starts_with("~/")) {
        const std::string rest = probe.substr(2);
        const std::string& home = platform::Environment::current()->home;
        return rest.empty() ? home : home + "/" + rest;
    }
    return probe;
}

bool canList(const std::string& folder) {
    return !platform::listFolder(folder).error;
}

bool canOpen(const std::string& path) {
    // Non-blocking, so that a named pipe at a probe's place cannot hold the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

const std::vector<std::string>& Permissions::probes() {
    static const std::vector<std::string> list{"~/", "~/.config", "~/.local/share"};
    return list;
}

bool Permissions::canReadAny(const std::vector<std::string>& probes) {
    for (const auto& probe : probes) {
        const std::string path = resolved(probe);
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            if (canList(path)) {
                return true;
            }
            continue; // a folder that cannot be listed is not tried as a file
        }
        if (canOpen(path)) {
            return true;
        }
    }
    return false;
}

bool Permissions::hasFullDiskAccess() {
    return canReadAny(probes());
}

platform::SettingsPaneAnswer Permissions::openFullDiskAccessSettings() {
    return platform::openSettingsPane(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
}

platform::RevealOutcome Permissions::revealInFinder(const std::string& path) {
    return platform::revealInFileManager(path);
}

} // namespace ferrow

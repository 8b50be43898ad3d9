#include "host/readability/Readability.h"

#include "core/Paths.h"
#include "host/junk/JunkCatalog.h"
#include "host/junk/JunkScanOptions.h"
#include "host/junk/LinuxJunkLocations.h"
#include "platform/HomePaths.h"
#include "platform/fs/FolderListing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::readability {
namespace {

bool isRealFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder with the real folders directly inside it.
void addWithChildren(std::set<std::string>& out, const std::string& folder) {
    if (folder.empty() || !isRealFolder(folder)) {
        return;
    }
    out.insert(folder);
    for (const auto& name : platform::listFolder(folder).names) {
        const std::string child = paths::appending(folder, name);
        if (isRealFolder(child)) {
            out.insert(child);
        }
    }
}

// A location's path up to its first "*" component, and whether it has one.
std::pair<std::string, bool> fixedPart(const std::string& path) {
    const auto star = path.find("/*");
    if (star == std::string::npos) {
        return {path, false};
    }
    return {path.substr(0, star), true};
}

void addJunkLocations(std::set<std::string>& out, const platform::Environment& environment) {
    const JunkScanOptions defaults;
    for (const auto& catalogued :
         JunkCatalog::rules(defaults.installerAgeDays, defaults.nodeModulesAgeDays)) {
        if (!existsOnThisDesktop(withLinuxLocations(catalogued, environment), environment)) {
            continue;
        }
        const JunkRule rule = locatedHere(catalogued, environment);
        for (const auto& path : rule.paths) {
            const std::string folder = paths::expanding(path);
            if (isRealFolder(folder)) {
                out.insert(folder);
            }
        }
        for (const auto& location : rule.linuxLocations) {
            const auto [fixed, several] = fixedPart(location.path);
            if (several) {
                addWithChildren(out, fixed);
            } else if (isRealFolder(fixed)) {
                out.insert(fixed);
            }
            for (const auto& folder : folders(location)) {
                out.insert(folder);
            }
        }
    }
}

std::string ownerName(uid_t uid) {
    std::array<char, 4096> buffer{};
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0') {
        return found->pw_name;
    }
    return "user " + std::to_string(uid);
}

std::string permissionsText(mode_t mode) {
    std::string text = "permissions ";
    for (const int shift : {6, 3, 0}) {
        text += static_cast<char>('0' + ((mode >> shift) & 7));
    }
    return text;
}

} // namespace

std::vector<std::string> probedFolders(const platform::Environment& environment) {
    std::set<std::string> out;
    addWithChildren(out, environment.home);
    for (const auto* folder : {&environment.cacheHome, &environment.configHome,
                               &environment.dataHome, &environment.stateHome}) {
        addWithChildren(out, *folder);
    }
    if (isRealFolder(environment.picturesFolder)) {
        out.insert(environment.picturesFolder);
    }
    addJunkLocations(out, environment);
    return {out.begin(), out.end()};
}

std::optional<std::string> whyUnreadable(const std::string& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    // Listing a folder and reading what is in it need both read and search permission.
    if (::faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) == 0) {
        return std::nullopt;
    }
    const int error = errno;
    if (error != EACCES && error != EPERM) {
        return std::string(std::strerror(error));
    }
    if (status.st_uid != ::geteuid()) {
        return "owned by " + ownerName(status.st_uid);
    }
    return permissionsText(status.st_mode);
}

std::vector<UnreadableFolder> unreadableAmong(const std::vector<std::string>& folders) {
    std::vector<UnreadableFolder> out;
    for (const auto& folder : folders) {
        // A closed folder's subfolders cannot even be looked at; the closed one is reported.
        const bool belowReported = std::ranges::any_of(out, [&](const UnreadableFolder& closed) {
            return paths::isStrictlyInside(folder, closed.path);
        });
        if (belowReported) {
            continue;
        }
        if (auto reason = whyUnreadable(folder)) {
            out.push_back({folder, std::move(*reason)});
        }
    }
    return out;
}

std::vector<UnreadableFolder> unreadableFolders() {
    return unreadableAmong(probedFolders(*platform::Environment::current()));
}

} // namespace ferrow::readability

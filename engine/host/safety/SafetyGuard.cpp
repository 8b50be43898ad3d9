#include "host/safety/SafetyGuard.h"

#include "core/Paths.h"
#include "host/safety/ProtectedLocations.h"
#include "platform/Environment.h"

#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow {
namespace {

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "." and ".." resolved as text, runs of "/" collapsed; a trailing "/" is kept.
std::string standardized(std::string_view path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string_view> kept;
    for (const std::string_view part : components(path)) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(part);
            }
            continue;
        }
        kept.push_back(part);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        result += i == 0 ? "" : "/";
        result.append(kept[i]);
    }
    if (path.ends_with('/') && !result.empty() && result != "/") {
        result += '/';
    }
    return result;
}

bool climbs(std::string_view path) {
    for (const std::string_view part : components(path)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

// Whether the item is where a file system is mounted (also one bound onto the same file system).
// The item itself is looked at, never what it links to.
bool isMountPoint(const std::string& path, const std::string& realParent) {
    struct statx item {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &item) !=
        0) {
        return false;
    }
    if ((item.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (item.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    // Kernels before 5.8 do not say: another device than the folder holding it.
    struct stat own {};
    struct stat parent {};
    return ::lstat(path.c_str(), &own) == 0 && !S_ISLNK(own.st_mode) &&
           ::stat(realParent.c_str(), &parent) == 0 && own.st_dev != parent.st_dev;
}

std::shared_ptr<const ProtectedLocations> currentLocations() {
    static std::mutex mutex;
    static std::weak_ptr<const platform::Environment> builtFor;
    static std::shared_ptr<const ProtectedLocations> locations;

    const std::shared_ptr<const platform::Environment> environment =
        platform::Environment::current();
    const std::lock_guard lock(mutex);
    if (!locations || builtFor.lock() != environment) {
        locations = std::make_shared<const ProtectedLocations>(*environment);
        builtFor = environment;
    }
    return locations;
}

} // namespace

SafetyGuard::Violation::Violation(Kind kind, std::string path)
    : kind_(kind), path_(std::move(path)), description_(reason() + ": " + path_) {}

std::string SafetyGuard::Violation::reason() const {
    switch (kind_) {
    case Kind::relative:
        return "Refused a relative path";
    case Kind::protectedLocation:
        return "Refused a protected location";
    case Kind::traversal:
        break;
    }
    return "Refused a path that leaves its folder";
}

SafetyGuard::Violation SafetyGuard::Violation::relative(std::string path) {
    return Violation(Kind::relative, std::move(path));
}

SafetyGuard::Violation SafetyGuard::Violation::protectedLocation(std::string path) {
    return Violation(Kind::protectedLocation, std::move(path));
}

SafetyGuard::Violation SafetyGuard::Violation::traversal(std::string path) {
    return Violation(Kind::traversal, std::move(path));
}

std::shared_ptr<const std::set<std::string>> SafetyGuard::protectedExact() {
    const std::shared_ptr<const ProtectedLocations> locations = currentLocations();
    return {locations, &locations->exact()};
}

void SafetyGuard::validate(const std::string& path) {
    const std::string standard = standardized(path);
    if (!standard.starts_with('/')) {
        throw Violation::relative(standard);
    }
    if (climbs(path)) {
        throw Violation::traversal(standard);
    }
    const std::string target = paths::normalized(standard);
    const std::shared_ptr<const ProtectedLocations> locations = currentLocations();
    if (locations->refuses(target)) {
        throw Violation::protectedLocation(standard);
    }

    // Only the parent is resolved: an item that is itself a link is removed as the link.
    const std::string parent = paths::parent(target);
    const std::optional<std::string> realParent = resolvedPath(parent);
    if (!realParent) {
        throw Violation::traversal(standard);
    }
    std::string real = target;
    if (*realParent != parent) {
        // Reached through a link: only the link that leads to the home itself is let through, and
        // the item is then judged by its real path as well. Any other link leaves its folder,
        // wherever it lies (a link in /var/log leads a removal out of /var/log).
        if (!locations->followsTheHomesLink(parent, *realParent)) {
            throw Violation::traversal(standard);
        }
        real = paths::appending(*realParent, paths::lastComponent(target));
        if (locations->refuses(real)) {
            throw Violation::protectedLocation(standard);
        }
    }
    // A mounted volume is never an item: moving it fails as busy, and its contents belong to it.
    if (isMountPoint(real, *realParent)) {
        throw Violation::protectedLocation(standard);
    }
}

void SafetyGuard::validateUnresolved(const std::string& path) {
    const std::string standard = standardized(path);
    if (!standard.starts_with('/')) {
        throw Violation::relative(standard);
    }
    if (climbs(path)) {
        throw Violation::traversal(standard);
    }
    const std::string target = paths::normalized(standard);
    if (currentLocations()->refuses(target) || isMountPoint(target, paths::parent(target))) {
        throw Violation::protectedLocation(standard);
    }
}

std::string SafetyGuard::itemPath(const std::string& path) {
    if (!path.starts_with('/')) {
        return path;
    }
    return paths::normalized(path);
}

} // namespace ferrow

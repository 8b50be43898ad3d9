#include "host/safety/SafetyGuard.h"

#include "host/safety/ProtectedLocations.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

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

// The absolute normalized path with every link resolved. A missing tail is kept as it stands;
// nothing when a link in the path cannot be followed (dangling, a loop) or a folder cannot be
// searched.
std::optional<std::string> resolved(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    struct stat info {};
    if ((errno != ENOENT && errno != ENOTDIR) || ::lstat(path.c_str(), &info) == 0 || path == "/") {
        return std::nullopt;
    }
    const std::optional<std::string> parent = resolved(url::parent(path));
    if (!parent) {
        return std::nullopt;
    }
    return url::appending(*parent, url::lastComponent(path));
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
    : kind_(kind), path_(std::move(path)) {
    switch (kind_) {
    case Kind::relative:
        description_ = "Refused a relative path: ";
        break;
    case Kind::protectedLocation:
        description_ = "Refused a protected location: ";
        break;
    case Kind::traversal:
        description_ = "Refused a path that leaves its folder: ";
        break;
    }
    description_ += path_;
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
    const std::string target = url::normalized(standard);
    const std::shared_ptr<const ProtectedLocations> locations = currentLocations();
    if (locations->refuses(target)) {
        throw Violation::protectedLocation(standard);
    }

    // Only the parent is resolved: an item that is itself a link is removed as the link.
    const std::string parent = url::parent(target);
    const std::optional<std::string> realParent = resolved(parent);
    if (realParent && *realParent == parent) {
        return;
    }
    // Items below these folders are reached through the system's own links; where the link
    // leads is judged by the same tables.
    const bool systemLinked = url::isSameOrInside(parent, "/tmp") ||
                              url::isSameOrInside(parent, "/var") ||
                              url::isSameOrInside(parent, "/etc");
    if (!realParent || !systemLinked) {
        throw Violation::traversal(standard);
    }
    if (locations->refuses(url::appending(*realParent, url::lastComponent(target)))) {
        throw Violation::protectedLocation(standard);
    }
}

} // namespace ferrow

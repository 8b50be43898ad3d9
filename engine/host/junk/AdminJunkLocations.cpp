#include "host/junk/AdminJunkLocations.h"

#include "core/Text.h"
#include "host/junk/JunkCatalog.h"
#include "host/junk/LinuxJunkLocations.h"
#include "platform/fs/OpenFolder.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace ferrow {
namespace {

// The components of an absolute path written without ".", ".." or empty components; nothing for
// any other text. "/" has none.
std::optional<std::vector<std::string_view>> plainComponents(std::string_view path) {
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    if (path == "/") {
        return parts;
    }
    std::size_t start = 1;
    while (true) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return std::nullopt;
        }
        parts.push_back(part);
        if (end == path.size()) {
            return parts;
        }
        start = end + 1;
    }
}

// Whether the folder `parts` names is one the location stands for, "*" matching any one name.
bool standsFor(const JunkLocation& location, const std::vector<std::string_view>& parts) {
    const std::vector<std::string_view> pattern = nonEmptyPieces(location.path, '/');
    return pattern.size() == parts.size() &&
           std::ranges::equal(pattern, parts, [](std::string_view want, std::string_view part) {
               return want == "*" || want == part;
           });
}

// Whether the item's parent, `parts` below `root`, is reached from `root` through folders only:
// a link, or anything else that is no folder, on the way gives false. A folder missing or not
// open to this user gives true, for the removal to report.
bool reachedWithoutLinks(const std::string& root, const std::vector<std::string_view>& parts) {
    std::error_code error;
    platform::UniqueFd folder = platform::openFolder(root, error);
    for (const std::string_view part : parts) {
        if (!folder) {
            break;
        }
        folder = platform::openSubfolder(folder.get(), std::string(part), error);
    }
    return error.value() != ELOOP && error.value() != ENOTDIR;
}

} // namespace

std::vector<JunkLocation> adminJunkLocations() {
    std::vector<JunkLocation> table;
    // The day counts change no rule's locations.
    for (const JunkRule& rule : JunkCatalog::rules(0, 0)) {
        if (!rule.needsAdmin) {
            continue;
        }
        for (const std::string& path : rule.paths) {
            if (path.starts_with('/')) {
                table.push_back({.path = path, .excluded = rule.excluded, .system = true});
            }
        }
        // System locations need nothing of the environment; no user's folder is taken.
        for (JunkLocation location :
             withLinuxLocations(rule, platform::Environment{}).linuxLocations) {
            if (location.system) {
                location.excluded.insert(rule.excluded.begin(), rule.excluded.end());
                table.push_back(std::move(location));
            }
        }
    }
    return table;
}

std::optional<std::string> adminRemovalRefusal(const std::string& root, const std::string& path,
                                               const std::vector<JunkLocation>& table) {
    const auto rootParts = plainComponents(root);
    auto parts = plainComponents(path);
    if (!rootParts || !parts) {
        return "Refused a path that is not absolute and in its plain form: " + path;
    }
    if (parts->size() <= rootParts->size() ||
        !std::equal(rootParts->begin(), rootParts->end(), parts->begin())) {
        return "Refused a path outside the system: " + path;
    }
    parts->erase(parts->begin(), parts->begin() + static_cast<std::ptrdiff_t>(rootParts->size()));
    const std::string name(parts->back());
    parts->pop_back();
    bool inFolder = false;
    bool offered = false;
    for (const JunkLocation& location : table) {
        if (standsFor(location, *parts)) {
            inFolder = true;
            offered = offered || location.offers(name);
        }
    }
    if (!inFolder) {
        return "Refused an item outside the system folders that cleanup empties: " + path;
    }
    if (!offered) {
        return "Refused an item that cleanup never offers in its folder: " + path;
    }
    if (!reachedWithoutLinks(root, *parts)) {
        return "Refused a path that passes through a link: " + path;
    }
    return std::nullopt;
}

} // namespace ferrow

#pragma once

#include "platform/Environment.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// The locations the path gate protects, for one environment (its home, XDG folders, uid and
// volumes).
class ProtectedLocations {
public:
    explicit ProtectedLocations(const platform::Environment& environment);

    // Whether the gate refuses the path. `path` is absolute and normalized (no "." or "..", no
    // repeated or trailing "/").
    bool refuses(std::string_view path) const;

    // Whether `realParent`, the real path of the folder `parent`, is where the home's own real
    // path leads: `parent` lies in the home (or is it), and no link below the home is on the way.
    // True only for a home that is itself reached through a link.
    bool followsTheHomesLink(std::string_view parent, std::string_view realParent) const;

    const std::set<std::string>& exact() const { return exact_; }

private:
    bool insideProtectedTree(std::string_view path) const;
    bool isTrashFolder(std::string_view path) const;

    std::string home_;
    std::string realHome_;
    std::set<std::string> exact_;
    std::vector<std::string> trees_;
    std::vector<std::string> keychains_;
    std::string uid_;
    std::function<std::vector<std::string>()> mountedVolumes_;
};

// The absolute normalized path with every link resolved. A missing tail is kept as it stands;
// nothing when a link in the path cannot be followed (dangling, a loop) or a folder cannot be
// searched.
std::optional<std::string> resolvedPath(const std::string& path);

} // namespace ferrow

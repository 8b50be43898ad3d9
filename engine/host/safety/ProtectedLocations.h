#pragma once

#include "platform/Environment.h"

#include <functional>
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

    const std::set<std::string>& exact() const { return exact_; }

private:
    bool insideProtectedTree(std::string_view path) const;
    bool isTrashFolder(std::string_view path) const;

    std::set<std::string> exact_;
    std::vector<std::string> trees_;
    std::string keychains_;
    std::string uid_;
    std::function<std::vector<std::string>()> mountedVolumes_;
};

} // namespace ferrow

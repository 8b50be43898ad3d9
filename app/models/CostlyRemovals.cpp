#include "models/CostlyRemovals.h"

#include "core/Paths.h"

#include <algorithm>
#include <string>

namespace brimvale::costlyremovals {
namespace {

// A whole folder of the home folder: one directly inside it, the home itself or one above it.
bool isHomeFolderWhole(const ferrow::SpaceNode& node, const std::string& home) {
    if (!node.isDirectory || home.empty()) {
        return false;
    }
    const std::string path = ferrow::paths::normalized(node.path);
    return ferrow::paths::parent(path) == home || ferrow::paths::isSameOrInside(home, path);
}

} // namespace

bool asksFirst(const std::vector<std::shared_ptr<ferrow::SpaceNode>>& nodes,
               std::string_view home) {
    const std::string homeFolder = ferrow::paths::normalized(home);
    std::int64_t total = 0;
    for (const auto& node : nodes) {
        if (isHomeFolderWhole(*node, homeFolder)) {
            return true;
        }
        // Compared before adding, so that no size, however large, overflows the total.
        if (node->size > askAbove - total) {
            return true;
        }
        total += std::max<std::int64_t>(node->size, 0);
    }
    return false;
}

} // namespace brimvale::costlyremovals

#include "core/DistinctTotal.h"

#include "core/CheckedArithmetic.h"

#include <algorithm>

namespace ferrow {
namespace {

// Whether a folder above the path is counted (for "/a/b/c": "/a/b", then "/a").
bool insideCounted(std::string_view path,
                   const std::map<std::string, std::int64_t, std::less<>>& counted) {
    for (auto slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (counted.contains(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::int64_t DistinctTotal::add(std::string_view path, std::int64_t size) {
    size = std::max<std::int64_t>(size, 0);
    if (counted_.contains(path) || insideCounted(path, counted_)) {
        return 0;
    }
    // Paths inside this one sort right after "<path>/" and before "<path>0" ('0' follows '/').
    const std::string first = std::string(path) + '/';
    const std::string end = std::string(path) + char('/' + 1);
    std::int64_t inner = 0;
    const auto from = counted_.lower_bound(first);
    const auto to = counted_.lower_bound(end);
    for (auto each = from; each != to; ++each) {
        addChecked(inner, each->second, "ferrow::DistinctTotal");
    }
    counted_.erase(from, to);
    // A folder measured smaller than what was counted inside it keeps the larger count.
    const std::int64_t added = std::max<std::int64_t>(size - inner, 0);
    counted_.emplace(path, inner + added);
    addChecked(total_, added, "ferrow::DistinctTotal");
    return added;
}

} // namespace ferrow

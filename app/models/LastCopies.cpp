/*
 * Finds which sets of identical items a removal would take completely. One template, emptied,
 * walks the sets with three callbacks: whether a set counts, what its members are, and whether a
 * member is taken. The file overload counts every set and takes a file when its path, or a folder
 * above it, is being removed. The photo overload counts only exact-duplicate groups and matches
 * items by identifier alone.
 */
#include "models/LastCopies.h"

#include <algorithm>
#include <string_view>

namespace brimvale::lastcopies {
namespace {

// The indices of the sets that `counts` admits and whose every member is `taken`.
template <typename Set, typename Counts, typename Members, typename Taken>
std::vector<std::size_t> emptied(const std::vector<Set>& sets, Counts counts, Members members,
                                 Taken taken) {
    std::vector<std::size_t> found;
    for (std::size_t index = 0; index < sets.size(); ++index) {
        const Set& set = sets[index];
        if (!counts(set)) {
            continue;
        }
        const auto& files = members(set);
        // all_of is true for an empty range, so the emptiness check keeps a set without members
        // from being reported.
        if (!files.empty() && std::ranges::all_of(files, taken)) {
            found.push_back(index);
        }
    }
    return found;
}

// Whether the file at `path` goes with `removing`: it or a folder holding it is there.
bool takenWith(std::string_view path, const std::set<std::string>& removing) {
    // Walks up one folder at a time: "/a/b/c.txt" checks "/a/b/c.txt", then "/a/b", then "/a". It
    // stops at the slash at index 0, so "/" itself is never looked up.
    for (;;) {
        // The set's default comparator is not transparent, so contains needs a std::string built
        // from the view.
        if (removing.contains(std::string(path))) {
            return true;
        }
        const auto slash = path.find_last_of('/');
        if (slash == std::string_view::npos || slash == 0) {
            return false;
        }
        path = path.substr(0, slash);
    }
}

} // namespace

std::vector<std::size_t> emptiedSets(const std::vector<ferrow::DuplicateSet>& sets,
                                     const std::set<std::string>& removing) {
    return emptied(
        sets, [](const ferrow::DuplicateSet&) { return true; },
        [](const ferrow::DuplicateSet& set) -> const auto& { return set.files; },
        [&removing](const ferrow::ClutterFile& file) { return takenWith(file.url, removing); });
}

std::vector<std::size_t> emptiedSets(const std::vector<ferrow::PhotoGroup>& groups,
                                     const std::set<std::string>& removing) {
    return emptied(
        groups,
        [](const ferrow::PhotoGroup& group) {
            // Look-alike groups are never counted, however many of their items are removed.
            return group.kind == ferrow::PhotoGroup::Kind::duplicate;
        },
        [](const ferrow::PhotoGroup& group) -> const auto& { return group.items; },
        [&removing](const ferrow::PhotoItem& item) { return removing.contains(item.id); });
}

} // namespace brimvale::lastcopies

#include "models/LastCopies.h"

#include <algorithm>

namespace brimvale::lastcopies {
namespace {

// The indices of the sets that `counts` admits and whose every member `key` finds in `removing`.
template <typename Set, typename Counts, typename Members, typename Key>
std::vector<std::size_t> emptied(const std::vector<Set>& sets,
                                 const std::set<std::string>& removing, Counts counts,
                                 Members members, Key key) {
    std::vector<std::size_t> found;
    for (std::size_t index = 0; index < sets.size(); ++index) {
        const Set& set = sets[index];
        if (!counts(set)) {
            continue;
        }
        const auto& files = members(set);
        if (!files.empty() && std::ranges::all_of(files, [&](const auto& file) {
                return removing.contains(key(file));
            })) {
            found.push_back(index);
        }
    }
    return found;
}

} // namespace

std::vector<std::size_t> emptiedSets(const std::vector<ferrow::DuplicateSet>& sets,
                                     const std::set<std::string>& removing) {
    return emptied(
        sets, removing, [](const ferrow::DuplicateSet&) { return true; },
        [](const ferrow::DuplicateSet& set) -> const auto& { return set.files; },
        [](const ferrow::ClutterFile& file) -> const std::string& { return file.url; });
}

std::vector<std::size_t> emptiedSets(const std::vector<ferrow::PhotoGroup>& groups,
                                     const std::set<std::string>& removing) {
    return emptied(
        groups, removing,
        [](const ferrow::PhotoGroup& group) {
            return group.kind == ferrow::PhotoGroup::Kind::duplicate;
        },
        [](const ferrow::PhotoGroup& group) -> const auto& { return group.items; },
        [](const ferrow::PhotoItem& item) -> const std::string& { return item.id; });
}

} // namespace brimvale::lastcopies

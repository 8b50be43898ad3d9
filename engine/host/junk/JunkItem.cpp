/*
 * Hashes a junk item by folding every member into one seed. It covers the same members that
 * `operator==` compares, so equal items always hash equally.
 */
#include "host/junk/JunkItem.h"

#include "core/HashCombine.h"

std::size_t std::hash<ferrow::JunkItem>::operator()(const ferrow::JunkItem& item) const noexcept {
    using ferrow::hashCombine;
    std::size_t seed = std::hash<std::string>{}(item.url);
    hashCombine(seed, std::hash<std::string>{}(item.name));
    hashCombine(seed, std::hash<std::string>{}(item.detail));
    hashCombine(seed, std::hash<std::int64_t>{}(item.size));
    hashCombine(seed, std::hash<int>{}(static_cast<int>(item.safety)));
    hashCombine(seed, std::hash<std::string>{}(item.ruleID));
    hashCombine(seed, std::hash<ferrow::CleanAction>{}(item.action));
    // Folds in presence first, so a missing date and a date at the clock's epoch hash differently.
    hashCombine(seed, std::hash<bool>{}(item.modified.has_value()));
    if (item.modified) {
        hashCombine(seed, std::hash<std::chrono::system_clock::rep>{}(
                              item.modified->time_since_epoch().count()));
    }
    return seed;
}

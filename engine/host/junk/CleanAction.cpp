/*
 * Hashes an action by its kind's position, mixing in the identifier only for simulator deletion,
 * the one kind that carries one.
 */
#include "host/junk/CleanAction.h"

#include "core/HashCombine.h"

std::size_t
std::hash<ferrow::CleanAction>::operator()(const ferrow::CleanAction& action) const noexcept {
    std::size_t seed = std::hash<int>{}(static_cast<int>(action.kind()));
    if (action.kind() == ferrow::CleanAction::Kind::deleteSimulator) {
        ferrow::hashCombine(seed, std::hash<std::string>{}(action.udid()));
    }
    return seed;
}

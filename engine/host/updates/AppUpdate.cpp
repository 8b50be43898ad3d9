#include "host/updates/AppUpdate.h"

#include "core/HashCombine.h"

// Combines the app's hash with the version, source and link text, then the link's presence, so an
// absent link and an empty link hash apart.
std::size_t
std::hash<ferrow::AppUpdate>::operator()(const ferrow::AppUpdate& update) const noexcept {
    std::size_t seed = std::hash<ferrow::InstalledApp>{}(update.app);
    const std::hash<std::string> text;
    ferrow::hashCombine(seed, text(update.latestVersion));
    ferrow::hashCombine(seed, text(update.source));
    ferrow::hashCombine(seed, text(update.link.value_or(std::string())));
    ferrow::hashCombine(seed, update.link.has_value());
    return seed;
}

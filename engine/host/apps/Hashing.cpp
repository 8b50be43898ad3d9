/*
 * Defines std::hash for InstalledApp and Leftover. HashCombiner starts from seed 0 and feeds each
 * field's std::hash into hashCombine in a fixed order, so the same field values always give the
 * same hash.
 */
#include "core/HashCombine.h"
#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"

namespace {

struct HashCombiner {
    std::size_t seed = 0;
    template <class T> HashCombiner& operator<<(const T& value) {
        ferrow::hashCombine(seed, std::hash<T>{}(value));
        return *this;
    }
};

} // namespace

std::size_t
std::hash<ferrow::InstalledApp>::operator()(const ferrow::InstalledApp& app) const noexcept {
    HashCombiner combined;
    // The optional lastUsed adds its presence flag first, then its tick count only when it is set,
    // so an absent time and the epoch hash differently. feedURL adds value_or("") here and its
    // has_value flag below, so absent and empty also differ.
    combined << app.url << app.name << app.bundleID << app.version << app.size << app.isAppStore
             << app.isApple << app.lastUsed.has_value() << app.feedURL.value_or(std::string());
    if (app.lastUsed) {
        combined << app.lastUsed->time_since_epoch().count();
    }
    // The Origin enum is hashed as its int value.
    combined << app.feedURL.has_value() << static_cast<int>(app.origin) << app.package
             << app.executable;
    return combined.seed;
}

std::size_t
std::hash<ferrow::Leftover>::operator()(const ferrow::Leftover& leftover) const noexcept {
    HashCombiner combined;
    combined << leftover.url << leftover.bundleID << leftover.kind << leftover.size
             << leftover.safety;
    return combined.seed;
}

#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"

namespace {

struct HashCombiner {
    std::size_t seed = 0;
    template <class T> HashCombiner& operator<<(const T& value) {
        seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return *this;
    }
};

} // namespace

std::size_t
std::hash<ferrow::InstalledApp>::operator()(const ferrow::InstalledApp& app) const noexcept {
    HashCombiner hash;
    hash << app.url << app.name << app.bundleID << app.version << app.size << app.isAppStore
         << app.isApple << app.lastUsed.has_value() << app.feedURL.value_or(std::string());
    if (app.lastUsed) {
        hash << app.lastUsed->time_since_epoch().count();
    }
    hash << app.feedURL.has_value();
    return hash.seed;
}

std::size_t
std::hash<ferrow::Leftover>::operator()(const ferrow::Leftover& leftover) const noexcept {
    HashCombiner hash;
    hash << leftover.url << leftover.bundleID << leftover.kind << leftover.size << leftover.safety;
    return hash.seed;
}

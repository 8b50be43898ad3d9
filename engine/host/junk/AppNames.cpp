#include "host/junk/AppNames.h"

#include "platform/applookup/ApplicationLocator.h"

#include <mutex>
#include <unordered_map>

namespace ferrow {
namespace {

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> names;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

std::optional<std::string> AppNames::name(const std::string& bundleID) {
    {
        std::lock_guard lock(cache().mutex);
        const auto found = cache().names.find(bundleID);
        if (found != cache().names.end()) {
            return found->second;
        }
    }
    if (bundleID.find('.') == std::string::npos) {
        return std::nullopt;
    }
    const auto location = platform::applicationLocation(bundleID);
    if (!location) {
        return std::nullopt;
    }
    auto name = platform::applicationName(*location);
    if (name) {
        std::lock_guard lock(cache().mutex);
        cache().names.insert_or_assign(bundleID, *name);
    }
    return name;
}

} // namespace ferrow

#include "host/junk/AppNames.h"

#include "host/apps/AppBundle.h"
#include "host/apps/AppLocator.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ferrow {
namespace {

using Clock = std::chrono::steady_clock;

// How long one index of the installed bundles is trusted before the folders are read again.
constexpr std::chrono::seconds locatorLifetime{30};

struct State {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> names; // only names that were found
    std::unique_ptr<AppLocator> locator;
    Clock::time_point locatorBuilt;
    std::vector<std::string> locatorFolders;
};

State& state() {
    static State instance;
    return instance;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutExtension(const std::string& path, const std::string& extension) {
    std::string name = paths::lastComponent(path);
    if (endsWith(name, extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

std::optional<std::string> nameAt(const std::string& location) {
    if (endsWith(location, ".desktop")) {
        // An entry without a name is known by its file name.
        return platform::desktopEntryName(location).value_or(
            withoutExtension(location, ".desktop"));
    }
    const auto bundle = AppBundle::open(location);
    if (!bundle) {
        return std::nullopt;
    }
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (auto name = bundle->string(key)) {
            return name;
        }
    }
    return withoutExtension(location, ".app");
}

// The location of the application, through an index of the bundles that is rebuilt when it is
// old or the application folders changed. An index that misses is read again before the answer
// is nothing: the application may have been installed since. Called with the state's lock held.
std::optional<std::string> locate(State& s, const std::string& bundleID) {
    const auto& folders = platform::Environment::current()->applicationFolders;
    const auto rebuild = [&] {
        s.locator = std::make_unique<AppLocator>();
        s.locatorBuilt = Clock::now();
        s.locatorFolders = folders;
    };
    bool fresh = false;
    if (!s.locator || Clock::now() - s.locatorBuilt > locatorLifetime ||
        s.locatorFolders != folders) {
        rebuild();
        fresh = true;
    }
    auto location = s.locator->applicationPath(bundleID);
    if (!location && !fresh) {
        rebuild();
        location = s.locator->applicationPath(bundleID);
    }
    return location;
}

} // namespace

std::optional<std::string> AppNames::name(const std::string& bundleID) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (const auto found = s.names.find(bundleID); found != s.names.end()) {
        return found->second;
    }
    if (bundleID.find('.') == std::string::npos) {
        return std::nullopt;
    }
    const auto location = locate(s, bundleID);
    if (!location) {
        return std::nullopt;
    }
    auto name = nameAt(*location);
    if (name) {
        s.names.insert_or_assign(bundleID, *name);
    }
    return name;
}

} // namespace ferrow

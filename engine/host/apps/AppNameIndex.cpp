/*
 * Looks up an application's display name by bundle identifier and remembers each answer. name()
 * turns away identifiers without a dot, then checks answers_, and only then asks the locator where
 * the application is. nameAt reads the name from the location it gets back, handling a desktop
 * entry and a bundle differently. A miss is stored too, so each identifier reaches the locator at
 * most once for the index's life.
 */
#include "host/apps/AppNameIndex.h"

#include "core/Paths.h"
#include "host/apps/AppBundle.h"
#include "platform/desktop/KeyFile.h"

namespace ferrow {
namespace {

// Strips the extension only when the last component ends with it: "/Applications/Editor.app" with
// ".app" gives "Editor", and a name without it comes back whole.
std::string withoutExtension(const std::string& path, const std::string& extension) {
    std::string name = paths::lastComponent(path);
    if (name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

std::optional<std::string> nameAt(const std::string& location) {
    if (location.ends_with(".desktop")) {
        // An entry without a name is known by its file name.
        return platform::desktopEntryName(location).value_or(
            withoutExtension(location, ".desktop"));
    }
    const auto bundle = AppBundle::open(location);
    if (!bundle) {
        return std::nullopt;
    }
    // The display name is tried before the plain name, and the first key the bundle holds wins;
    // the file name is used only when neither is present.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (auto name = bundle->string(key)) {
            return name;
        }
    }
    return withoutExtension(location, ".app");
}

} // namespace

AppNameIndex::AppNameIndex(std::stop_token stop) : locator_(std::move(stop)) {}

std::optional<std::string> AppNameIndex::name(const std::string& bundleID) {
    if (bundleID.find('.') == std::string::npos) {
        return std::nullopt;
    }
    if (const auto answered = answers_.find(bundleID); answered != answers_.end()) {
        return answered->second;
    }
    std::optional<std::string> name;
    if (const auto location = locator_.applicationPath(bundleID)) {
        name = nameAt(*location);
    }
    // A miss is stored as nullopt as well, and the answer returned is read from the entry just
    // placed in the map.
    return answers_.emplace(bundleID, std::move(name)).first->second;
}

} // namespace ferrow

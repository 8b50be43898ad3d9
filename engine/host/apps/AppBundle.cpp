/*
 * Opens application bundles by reading their Info.plist into a property-list value, and checks
 * whether text can stand as one path component.
 */
#include "host/apps/AppBundle.h"

#include "core/Paths.h"
#include "platform/fs/PathChecks.h"

namespace ferrow {

std::optional<AppBundle> AppBundle::open(const std::string& path) {
    if (!paths::isDirectory(path)) {
        return std::nullopt;
    }
    AppBundle bundle;
    bundle.path = path;
    // A plist that cannot be read, or whose root is not a dictionary, becomes an empty dictionary,
    // so later lookups find nothing instead of failing.
    if (auto info = platform::readPropertyList(paths::appending(path, "Contents/Info.plist"));
        info && info->dictionary()) {
        bundle.info = std::move(*info);
    } else {
        bundle.info = platform::PlistValue(platform::PlistValue::Dictionary{});
    }
    auto identifier = bundle.string("CFBundleIdentifier");
    // The identifier is read from the info just set, so a missing plist also yields no bundle.
    if (!identifier || identifier->empty()) {
        return std::nullopt;
    }
    bundle.identifier = std::move(*identifier);
    return bundle;
}

std::optional<std::string> AppBundle::string(const std::string& key) const {
    return info.stringFor(key);
}

bool isSinglePathComponent(const std::string& text) {
    // The two-character view holds '/' and an embedded NUL; a plain literal would stop at the NUL.
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

} // namespace ferrow

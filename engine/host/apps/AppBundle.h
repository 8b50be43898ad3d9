#pragma once

#include "platform/plist/PropertyList.h"

#include <optional>
#include <string>

namespace ferrow {

// An application bundle opened for reading: a folder whose "Contents/Info.plist" names a bundle
// identifier.
struct AppBundle {
    std::string path;
    std::string identifier;    // never empty: an empty identifier counts as none
    platform::PlistValue info; // the information dictionary; empty when there is none

    // Nothing when `path` is not a folder (links followed) or the bundle carries no identifier.
    // A missing, oversized or malformed "Info.plist" counts as an empty dictionary.
    static std::optional<AppBundle> open(const std::string& path);

    // The information dictionary's text entry under `key`; nothing for any other kind.
    std::optional<std::string> string(const std::string& key) const;
};

// Whether `text` can stand as one path component: not empty, no "/" or NUL, not "." or "..".
bool isSinglePathComponent(const std::string& text);

} // namespace ferrow

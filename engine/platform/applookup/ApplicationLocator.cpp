/*
 * Finds where an application with a bundle identifier is installed, and reads the name it shows.
 * `applicationLocation` first asks a process-wide index that maps each CFBundleIdentifier to its
 * ".app" folder, filled by `indexFolder` under a mutex. The index is rebuilt when the
 * environment's folder list changes, when it is empty, or when it is older than `indexLifetime`.
 * Failing that, it looks for a desktop entry file. `applicationName` reads the Info.plist or the
 * entry's [Desktop Entry] group, and falls back to the file name's stem.
 */
#include "platform/applookup/ApplicationLocator.h"

#include "platform/Environment.h"
#include "platform/plist/PropertyList.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long a listing of the installed bundles is trusted before the folders are read again.
constexpr std::chrono::seconds indexLifetime{30};

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<PlistValue> infoOf(const std::string& bundle) {
    return readPropertyList(bundle + "/Contents/Info.plist");
}

// `bundleLocation` passes depth 1, which covers the folders themselves and one level below. An
// ".app" folder is never descended into, even when its Info.plist cannot be read. `try_emplace`
// keeps the first path found for an identifier, so earlier folders win over later ones. A listing
// error ends that folder's scan silently.
void indexFolder(const std::string& folder, int depth, std::map<std::string, std::string>& index) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (!isFolder(path)) {
            continue;
        }
        if (endsWith(path, ".app")) {
            if (const auto info = infoOf(path)) {
                const auto id = info->stringFor("CFBundleIdentifier");
                if (id && !id->empty()) {
                    index.try_emplace(*id, path);
                }
            }
        } else if (depth > 0) {
            indexFolder(path, depth - 1, index);
        }
    }
}

// `folders` and `built` record which folder list the locations were built from, and when, so
// `bundleLocation` can tell whether they are stale.
struct BundleIndex {
    std::mutex mutex;
    std::vector<std::string> folders;
    Clock::time_point built;
    std::map<std::string, std::string> locations;
};

std::optional<std::string> bundleLocation(const std::string& bundleID) {
    // One index is shared by every caller. The lock is held through a rebuild, so concurrent
    // lookups wait rather than read a half-built map.
    static BundleIndex index;
    const auto environment = Environment::current();
    std::lock_guard lock(index.mutex);
    const auto now = Clock::now();
    // An empty index also forces a rebuild, so with no bundles installed every call reads the
    // folders again.
    if (index.folders != environment->applicationFolders || index.locations.empty() ||
        now - index.built > indexLifetime) {
        index.locations.clear();
        for (const auto& folder : environment->applicationFolders) {
            indexFolder(folder, 1, index.locations);
        }
        index.folders = environment->applicationFolders;
        index.built = now;
    }
    const auto found = index.locations.find(bundleID);
    // Within the 30 seconds, the stat check drops a bundle removed since indexing; a newly
    // installed bundle is not found until the next rebuild.
    if (found == index.locations.end() || !isFolder(found->second)) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> desktopEntryLocation(const std::string& bundleID) {
    const auto environment = Environment::current();
    // `dataHome` is searched before `dataDirs`, and the first regular file wins, so a user's entry
    // takes the place of a system one.
    std::vector<std::string> folders{environment->dataHome + "/applications"};
    for (const auto& dir : environment->dataDirs) {
        folders.push_back(dir + "/applications");
    }
    for (const auto& folder : folders) {
        const std::string path = folder + "/" + bundleID + ".desktop";
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> desktopEntryName(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    bool inMainGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '[') {
            // Any line starting with "[" changes the group, so only keys of [Desktop Entry] count.
            // Localised keys such as "Name[fr]=" do not match the "Name=" prefix. The size check
            // skips an empty "Name=".
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.rfind("Name=", 0) == 0 && line.size() > 5) {
            return line.substr(5);
        }
    }
    return std::nullopt;
}

// For example, "/usr/share/applications/foo.desktop" with ".desktop" gives "foo". A name without
// the extension is returned whole.
std::string stem(const std::string& path, const std::string& extension) {
    std::string name = fs::path(path).filename().string();
    if (endsWith(name, extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

} // namespace

std::optional<std::string> applicationLocation(const std::string& bundleID) {
    // Identifiers name files below: nothing that could climb out of the folders is looked up.
    if (bundleID.empty() || bundleID.find('/') != std::string::npos || bundleID == "." ||
        bundleID == "..") {
        return std::nullopt;
    }
    if (auto bundle = bundleLocation(bundleID)) {
        return bundle;
    }
    return desktopEntryLocation(bundleID);
}

std::optional<std::string> applicationName(const std::string& location) {
    if (endsWith(location, ".desktop")) {
        if (!fs::is_regular_file(location)) {
            return std::nullopt;
        }
        if (auto name = desktopEntryName(location)) {
            return name;
        }
        return stem(location, ".desktop");
    }
    if (!isFolder(location)) {
        return std::nullopt;
    }
    if (const auto info = infoOf(location)) {
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
            if (auto name = info->stringFor(key)) {
                return name;
            }
        }
    }
    return stem(location, ".app");
}

} // namespace ferrow::platform

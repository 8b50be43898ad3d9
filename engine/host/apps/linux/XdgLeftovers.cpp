#include "core/Paths.h"
#include "host/apps/AppBundle.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/AppNames.h"
#include "host/apps/linux/LinuxApps.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"

#include <algorithm>
#include <array>
#include <set>

namespace ferrow::linuxapps {
namespace {

struct XdgFolder {
    std::string path;
    std::string_view kind;
};

std::vector<XdgFolder> xdgFolders() {
    const auto environment = platform::Environment::current();
    return {{environment->configHome, "Settings"},
            {environment->dataHome, "App data"},
            {environment->cacheHome, "Cache"},
            {environment->stateHome, "State"}};
}

} // namespace

std::vector<LeftoverCandidate> xdgLeftovers(const InstalledApp& app) {
    const bool reverseDNS =
        apptext::labels(app.bundleID).size() >= apptext::minimumIdentifierLabels;
    const bool identifierUsable = isSinglePathComponent(app.bundleID) && !app.bundleID.empty();
    // The names the application goes by, but those another installed application also goes by:
    // a folder named so may be that one's.
    const std::vector<DesktopNames> entries = desktopEntries();
    std::set<std::string> keys = nameKeys(app, entries);
    for (const DesktopNames& entry : entries) {
        if (entry.programPresent && !belongsTo(entry, app, entries)) {
            for (const std::string& key : entry.keys) {
                keys.erase(key);
            }
        }
    }
    std::vector<LeftoverCandidate> found;
    std::set<std::string> seen;
    const auto add = [&](std::string path, std::string_view kind, Safety safety) {
        if (paths::exists(path) && seen.insert(path).second) {
            found.push_back({std::move(path), kind, safety});
        }
    };
    // A folder named exactly after a reverse-DNS identifier names this application alone; one
    // named like any of its names, in any letter case, may be shared and is for review.
    for (const XdgFolder& folder : xdgFolders()) {
        if (folder.path.empty()) {
            continue;
        }
        for (const std::string& name : apptext::entryNames(folder.path)) {
            if (reverseDNS && identifierUsable && name == app.bundleID) {
                add(paths::appending(folder.path, name), folder.kind, Safety::safe);
            } else if (keys.contains(nameKey(name))) {
                add(paths::appending(folder.path, name), folder.kind, Safety::review);
            }
        }
    }
    // Folders some applications keep in the home folder itself (~/.lmstudio).
    const std::string home = platform::Environment::current()->home;
    for (const std::string& name : apptext::entryNames(home)) {
        const std::string path = paths::appending(home, name);
        if (name.starts_with('.') && paths::isDirectory(path) && keys.contains(nameKey(name))) {
            add(path, "App data", Safety::review);
        }
    }
    const std::string appData = platform::Environment::current()->flatpakAppData;
    if (reverseDNS && identifierUsable && !appData.empty()) {
        add(paths::appending(appData, app.bundleID), "Flatpak data", Safety::safe);
    }
    return found;
}

std::vector<OrphanFolder> xdgOrphanFolders() {
    std::vector<OrphanFolder> folders;
    for (XdgFolder& folder : xdgFolders()) {
        folders.push_back({std::move(folder.path), folder.kind});
    }
    folders.push_back({platform::Environment::current()->flatpakAppData, "Flatpak data"});
    std::erase_if(folders, [](const OrphanFolder& folder) { return folder.path.empty(); });
    return folders;
}

} // namespace ferrow::linuxapps

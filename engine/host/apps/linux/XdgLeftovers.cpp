#include "host/apps/AppBundle.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"

#include <algorithm>
#include <array>
#include <set>

namespace ferrow::linuxapps {
namespace {

// Names too generic to stand for one application, even when an entry starts one of them.
constexpr std::array<std::string_view, 12> sharedNames{
    "env",          "flatpak", "sh",   "bash",      "python3", "python",
    "applications", "icons",   "mime", "autostart", "systemd", "fonts"};

bool usableName(const std::string& name) {
    return apptext::characterCount(name) >= 3 && isSinglePathComponent(name) &&
           std::find(sharedNames.begin(), sharedNames.end(), name) == sharedNames.end();
}

struct XdgFolder {
    std::string path;
    std::string_view kind;
};

std::vector<XdgFolder> xdgFolders() {
    const auto environment = platform::Environment::current();
    return {{environment->configHome, "Preferences"},
            {environment->dataHome, "Application Support"},
            {environment->cacheHome, "Cache"},
            {environment->stateHome, "Saved state"}};
}

} // namespace

std::vector<LeftoverCandidate> xdgLeftovers(const InstalledApp& app) {
    const bool reverseDNS =
        apptext::labels(app.bundleID).size() >= apptext::minimumIdentifierLabels;
    // Each name with the safety its folders get: a reverse-DNS identifier names one application,
    // an executable or a plain name may be shared.
    std::vector<std::pair<std::string, Safety>> names;
    if (usableName(app.bundleID)) {
        names.emplace_back(app.bundleID, reverseDNS ? Safety::safe : Safety::review);
    }
    for (const std::string& name : {app.executable, apptext::lowercased(app.name)}) {
        if (usableName(name)) {
            names.emplace_back(name, Safety::review);
        }
    }
    std::vector<LeftoverCandidate> found;
    std::set<std::string> seen;
    const auto add = [&](std::string path, std::string_view kind, Safety safety) {
        if (paths::exists(path) && seen.insert(path).second) {
            found.push_back({std::move(path), kind, safety});
        }
    };
    for (const XdgFolder& folder : xdgFolders()) {
        if (folder.path.empty()) {
            continue;
        }
        for (const auto& [name, safety] : names) {
            add(paths::appending(folder.path, name), folder.kind, safety);
        }
    }
    const std::string appData = platform::Environment::current()->flatpakAppData;
    if (reverseDNS && isSinglePathComponent(app.bundleID) && !appData.empty()) {
        add(paths::appending(appData, app.bundleID), "Container", Safety::safe);
    }
    return found;
}

std::vector<OrphanFolder> xdgOrphanFolders() {
    std::vector<OrphanFolder> folders;
    for (XdgFolder& folder : xdgFolders()) {
        folders.push_back({std::move(folder.path), folder.kind});
    }
    folders.push_back({platform::Environment::current()->flatpakAppData, "Container"});
    std::erase_if(folders, [](const OrphanFolder& folder) { return folder.path.empty(); });
    return folders;
}

} // namespace ferrow::linuxapps

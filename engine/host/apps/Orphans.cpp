#include "core/Paths.h"
#include "host/apps/AppLocator.h"
#include "host/apps/AppText.h"
#include "host/apps/LeftoverFinder.h"
#include "host/apps/linux/AppNames.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "platform/process/ProgramSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>

namespace ferrow {
namespace {

constexpr int maxConcurrentMeasurements = 6;

struct OrphanFolder {
    std::string_view folder;
    std::string_view kind;
    std::string_view requiredEnding;
};

constexpr std::array<OrphanFolder, 8> orphanFolders{{
    {"Containers", "Container", ""},
    {"Application Scripts", "Scripts", ""},
    {"Saved Application State", "Saved state", ".savedState"},
    {"Preferences", "Preferences", ".plist"},
    {"Caches", "Cache", ""},
    {"HTTPStorages", "Web storage", ""},
    {"Application Support", "Application Support", ""},
    {"WebKit", "WebKit data", ""},
}};

// Identifiers of the system, of this application and of developer tools and crash reporters that
// many applications share: never treated as leftovers of a removed application.
constexpr std::array<std::string_view, 17> excludedPrefixes{
    "com.apple.",      "group.com.apple.", "com.tornwell.brimvale", "org.swift.",   "systemgroup.",
    "org.cups.",       "com.firebase.",    "com.breakpad.",         "com.bugsnag.", "io.sentry",
    "com.crashlytics", "com.oracle.java",  "org.graalvm.",          "jetbrains.",   "com.android.",
    "com.google.gct",  "com.vercel.",
};

const std::regex& reverseDNS() {
    static const std::regex pattern("^[A-Za-z0-9-]+(\\.[A-Za-z0-9_-]+){2,}$");
    return pattern;
}

std::string joined(const std::vector<std::string>& pieces, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += pieces[i];
    }
    return text;
}

// Sites that host many developers' projects: the label after one names the developer.
constexpr std::array<std::string_view, 6> hostingPrefixes{
    "com.github", "io.github", "io.gitlab", "org.gitlab", "com.gitlab", "io.sourceforge",
};

// The developer of an identifier, in lower case: its first two labels ("com.example" for
// "com.Example.Editor"), or three behind a hosting site ("io.github.alice" for
// "io.github.alice.Editor").
std::string makerKey(const std::string& identifier) {
    const std::vector<std::string> pieces = apptext::labels(apptext::lowercased(identifier));
    const std::string site = joined(pieces, 2);
    const bool hosted =
        std::find(hostingPrefixes.begin(), hostingPrefixes.end(), site) != hostingPrefixes.end();
    return hosted ? joined(pieces, 3) : site;
}

// Markers of the profile folder a Chromium-based application keeps: its web storage beside
// one of the other parts it keeps.
bool isApplicationProfile(const std::string& folder) {
    if (!paths::isDirectory(paths::appending(folder, "Local Storage"))) {
        return false;
    }
    constexpr std::array<std::string_view, 5> others{"Session Storage", "GPUCache", "Code Cache",
                                                     "blob_storage", "Preferences"};
    return std::ranges::any_of(others, [&](std::string_view name) {
        return paths::exists(paths::appending(folder, std::string(name)));
    });
}

struct Candidate {
    std::string path;
    std::string name;
    std::string_view kind;
};

// What the folders of one application have in common whatever their letter case: a reverse-DNS
// identifier in lower case, a plain name by its name key ("LM Studio" and ".lmstudio" alike).
std::string applicationKey(const std::string& name) {
    if (std::regex_match(name, reverseDNS())) {
        return apptext::lowercased(name);
    }
    const std::string key = linuxapps::nameKey(name);
    return key.empty() ? name : key;
}

// Gives the candidates of one application one name: the first spelling met that carries a capital
// ("Logseq" rather than "logseq"), else the first met.
void nameAlike(std::vector<Candidate>& candidates) {
    std::map<std::string, std::string> names;
    for (const Candidate& candidate : candidates) {
        const std::string key = applicationKey(candidate.name);
        const auto [found, added] = names.try_emplace(key, candidate.name);
        if (!added && apptext::lowercased(found->second) == found->second &&
            apptext::lowercased(candidate.name) != candidate.name) {
            found->second = candidate.name;
        }
    }
    for (Candidate& candidate : candidates) {
        candidate.name = names.at(applicationKey(candidate.name));
    }
}

// Folders of removed applications named plainly after them ("~/.config/Slack", "~/.lmstudio").
// Only a name can tell whose such a folder is, so one counts when nothing installed goes by it
// (an application, a desktop entry whose program is there, a program on the search path) and it
// is known as a removed application's: a name of a desktop entry left behind whose program is
// gone (in the XDG folders or as a hidden folder of the home), or a profile folder of a
// Chromium-based application in the config folder.
void addPlainOrphans(const std::vector<InstalledApp>& installed, std::vector<Candidate>& candidates,
                     std::stop_token stop) {
    const std::vector<linuxapps::DesktopNames> entries = linuxapps::desktopEntries();
    std::set<std::string> claimed;
    std::set<std::string> removed;
    for (const InstalledApp& app : installed) {
        const auto keys = linuxapps::nameKeys(app, entries);
        claimed.insert(keys.begin(), keys.end());
    }
    // The user's own entries outlive the application they start (an AppImage's, once the file
    // is deleted); the system's go with their package.
    const auto environment = platform::Environment::current();
    const std::string userEntries = paths::appending(environment->dataHome, "applications") + "/";
    for (const linuxapps::DesktopNames& entry : entries) {
        const bool gone =
            entry.entry.starts_with(userEntries) && !entry.program.empty() && !entry.programPresent;
        (gone ? removed : claimed).insert(entry.keys.begin(), entry.keys.end());
    }
    const auto unclaimed = [&](const std::string& name, const std::string& key) {
        return !key.empty() && !claimed.contains(key) && !platform::findProgram(name) &&
               !platform::findProgram(apptext::lowercased(name));
    };
    for (const linuxapps::OrphanFolder& folder : linuxapps::xdgOrphanFolders()) {
        if (folder.path == environment->flatpakAppData) {
            continue;
        }
        const bool config = folder.path == environment->configHome;
        for (const std::string& name : apptext::entryNames(folder.path)) {
            if (stop.stop_requested()) {
                return;
            }
            const std::string key = linuxapps::nameKey(name);
            const std::string path = paths::appending(folder.path, name);
            if (!name.starts_with('.') && !std::regex_match(name, reverseDNS()) &&
                unclaimed(name, key) &&
                (removed.contains(key) || (config && isApplicationProfile(path)))) {
                candidates.push_back({path, name, folder.kind});
            }
        }
    }
    for (const std::string& name : apptext::entryNames(environment->home)) {
        const std::string key = linuxapps::nameKey(name);
        const std::string path = paths::appending(environment->home, name);
        if (name.starts_with('.') && removed.contains(key) && unclaimed(name.substr(1), key) &&
            paths::isDirectory(path)) {
            candidates.push_back({path, name.substr(1), "App data"});
        }
    }
}

} // namespace

bool LeftoverFinder::isOrphan(const std::string& name, const std::set<std::string>& installedIDs) {
    AppLocator locator;
    return isOrphan(name, installedIDs, locator);
}

bool LeftoverFinder::isOrphan(const std::string& name, const std::set<std::string>& installedIDs,
                              AppLocator& locator) {
    if (!std::regex_match(name, reverseDNS())) {
        return false;
    }
    const std::string lower = apptext::lowercased(name);
    for (const std::string_view prefix : excludedPrefixes) {
        if (lower.starts_with(prefix)) {
            return false;
        }
    }
    const std::vector<std::string> pieces = apptext::labels(lower);
    for (std::size_t count = pieces.size(); count >= 2; --count) {
        if (installedIDs.contains(joined(pieces, count))) {
            return false;
        }
    }
    return !locator.applicationPath(name).has_value();
}

std::vector<Leftover> LeftoverFinder::orphans(const std::vector<InstalledApp>& installed,
                                              std::stop_token stop) {
    std::set<std::string> installedIDs;
    std::set<std::string> installedMakers;
    for (const InstalledApp& app : installed) {
        installedIDs.insert(apptext::lowercased(app.bundleID));
        installedMakers.insert(makerKey(app.bundleID));
    }

    AppLocator locator(stop);
    const std::string root = library();
    // The Library's folders, then the Linux desktop's: the XDG folders and ~/.var/app, whose
    // entries are judged as they stand.
    std::vector<OrphanFolder> folders;
    std::vector<std::string> folderPaths;
    for (const OrphanFolder& row : orphanFolders) {
        folders.push_back(row);
        folderPaths.push_back(paths::appending(root, row.folder));
    }
    const auto xdg = linuxapps::xdgOrphanFolders();
    for (const linuxapps::OrphanFolder& row : xdg) {
        folders.push_back({"", row.kind, ""});
        folderPaths.push_back(row.path);
    }
    std::vector<Candidate> candidates;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const OrphanFolder& row = folders[index];
        const std::string& folder = folderPaths[index];
        for (std::string name : apptext::entryNames(folder)) {
            if (stop.stop_requested()) {
                break;
            }
            std::string path = paths::appending(folder, name);
            if (!row.requiredEnding.empty()) {
                if (!name.ends_with(row.requiredEnding)) {
                    continue;
                }
                name.resize(name.size() - row.requiredEnding.size());
            }
            if (constexpr std::string_view cookies = ".binarycookies"; name.ends_with(cookies)) {
                name.resize(name.size() - cookies.size());
            }
            if (isOrphan(name, installedIDs, locator)) {
                candidates.push_back({std::move(path), std::move(name), row.kind});
            }
        }
    }

    addPlainOrphans(installed, candidates, stop);
    nameAlike(candidates);

    std::vector<std::string> paths;
    paths.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        paths.push_back(candidate.path);
    }
    const auto sizes = FileWalker::sizes(paths, maxConcurrentMeasurements, stop);
    std::vector<Leftover> orphans;
    for (Candidate& candidate : candidates) {
        const auto size = sizes.find(candidate.path);
        if (size == sizes.end() || size->second <= 0) {
            continue;
        }
        const Safety safety =
            installedMakers.contains(makerKey(candidate.name)) ? Safety::careful : Safety::review;
        orphans.push_back(Leftover{std::move(candidate.path), std::move(candidate.name),
                                   std::string(candidate.kind), size->second, safety});
    }
    std::stable_sort(orphans.begin(), orphans.end(),
                     [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return orphans;
}

} // namespace ferrow

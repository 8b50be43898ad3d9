/*
 * Works out where each catalogue rule's kind of junk lies on the Linux desktop and adds those
 * places to the rule. withLinuxLocations looks up locations() by rule id and keeps only absolute
 * paths not already among the rule's own expanded paths. It then merges notCaches into the two
 * cache rules and extensions() into `files` rules. existsOnThisDesktop and locatedHere both start
 * from withLinuxLocations, and locatedHere then prefixes absolute own paths and system locations
 * with systemLibraryRoot when that is set.
 */
#include "host/junk/LinuxJunkLocations.h"

#include "core/Paths.h"
#include "platform/HomePaths.h"
#include "platform/UserDirs.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace ferrow {
namespace {

using Only = JunkLocation::Only;

// Folders of the XDG cache folder that are no caches: our own, saved desktop sessions, the search
// index (the maintenance task resets it) and the offline copies of a mail and calendar client.
std::set<std::string> notCaches(const platform::Environment& environment) {
    // withLinuxLocations merges this set into the `excluded` names of "user-caches" and
    // "cli-caches". The application's own folder enters by its last component:
    // "/home/a/.local/share/app" gives "app", and an empty component adds nothing.
    std::set<std::string> names{"sessions", "tracker", "tracker3", "evolution"};
    const std::string own = paths::lastComponent(environment.applicationDataFolder);
    if (!own.empty()) {
        names.insert(own);
    }
    return names;
}

// Caches of command-line tools in the XDG cache folder: "Command-line tool caches" offers them;
// "App caches" leaves them to it. The downloaded models of "Downloaded AI models" stay with that
// rule.
const std::set<std::string>& toolCaches() {
    // Built on the first call and returned by reference. locations() makes it the `excluded` set
    // of the XDG cache location of "user-caches" only.
    static const std::set<std::string> names{
        "bazel",         "black",      "ccache",
        "clangd",        "composer",   "Cypress",
        "deno",          "electron",   "electron-builder",
        "firebase",      "gh",         "go-build",
        "golangci-lint", "helm",       "huggingface",
        "jedi",          "lm-studio",  "ms-playwright",
        "nix",           "node",       "node-gyp",
        "pdm",           "pip",        "pipenv",
        "pnpm",          "pre-commit", "prisma",
        "puppeteer",     "pypoetry",   "pylint",
        "ruff",          "sccache",    "torch",
        "typescript",    "uv",         "whisper",
        "yarn",          "zig",
    };
    return names;
}

// `rest` below an XDG folder, or "" (no location) when that folder is not known.
std::string below(const std::string& folder, std::string_view rest) {
    // below("/home/a/.cache", "/yarn") gives "/home/a/.cache/yarn", while below("", "/yarn") gives
    // "", which withLinuxLocations skips because it is not absolute.
    return folder.empty() ? std::string() : folder + std::string(rest);
}

JunkLocation at(std::string path, Only only = Only::any, std::set<std::string> words = {}) {
    return {.path = std::move(path), .only = only, .words = std::move(words)};
}

JunkLocation system(std::string path, Only only, std::set<std::string> words = {}) {
    return {.path = std::move(path), .only = only, .words = std::move(words), .system = true};
}

// The Linux folders of one editor built on the same shell, the same ones its rule names in
// "~/Library/Application Support/<editor>".
std::vector<JunkLocation> editor(const std::string& configHome, const std::string& name,
                                 std::initializer_list<std::string_view> folders) {
    std::vector<JunkLocation> out;
    for (const std::string_view folder : folders) {
        // Each folder becomes configHome/name/folder: "/home/a/.config" with "X" and "logs" gives
        // "/home/a/.config/X/logs". An empty configHome makes every entry "".
        out.push_back(at(below(configHome, "/" + name + "/" + std::string(folder))));
    }
    return out;
}

// A rule id not listed here falls through to the empty list, so the rule gains no Linux locations.
// Paths containing "*" are passed on as written.
std::vector<JunkLocation> locations(const std::string& id, const platform::Environment& env) {
    const std::string& home = env.home;
    const std::string& cache = env.cacheHome;
    if (id == "npm") {
        return {at(below(env.dataHome, "/pnpm/store")), at(below(cache, "/yarn"))};
    }
    if (id == "old-installers" || id == "old-archives") {
        // The download folder in the user's language ("Téléchargements") or moved elsewhere.
        return {at(platform::downloadFolder(env))};
    }
    if (id == "docker") {
        return {at(below(home, "/.docker/desktop/log"))};
    }
    if (id == "ai-caches") {
        std::vector<JunkLocation> out;
        // The three editors' lists are appended in this order. When configHome is unknown, all
        // their entries are empty and later dropped.
        for (auto part :
             {editor(env.configHome, "Code",
                     {"Cache", "CachedData", "CachedExtensionVSIXs", "Code Cache", "GPUCache",
                      "logs"}),
              editor(env.configHome, "Cursor",
                     {"Cache", "CachedData", "Code Cache", "GPUCache", "logs"}),
              editor(env.configHome, "Windsurf", {"Cache", "CachedData", "Code Cache", "logs"})}) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    if (id == "ai-models") {
        return {at(below(cache, "/lm-studio/models")), at(below(cache, "/huggingface/hub")),
                at(below(cache, "/whisper")), at(below(cache, "/torch"))};
    }
    if (id == "user-caches") {
        // Only this first location carries the tool-cache exclusions; the two "*" locations get
        // none.
        JunkLocation caches = at(cache);
        caches.excluded = toolCaches();
        return {caches, at(below(home, "/.var/app/*/cache")),
                at(below(home, "/snap/*/common/.cache"))};
    }
    if (id == "cli-caches") {
        return {at(cache)};
    }
    if (id == "user-logs") {
        return {at(env.stateHome, Only::logs), at(below(env.stateHome, "/*"), Only::logs),
                at(below(env.dataHome, "/xorg"), Only::logs),
                at(below(env.dataHome, "/sddm"), Only::logs),
                at(home, Only::names, {".xsession-errors", ".xsession-errors.old"})};
    }
    if (id == "system-caches") {
        // Each folder is narrowed by the suffixes listed with it, for example to the ".deb"
        // entries of the apt archive folder.
        return {system("/var/cache/apt/archives", Only::suffixes, {".deb"}),
                system("/var/cache/apt", Only::suffixes, {".bin"}),
                system("/var/cache/pacman/pkg", Only::suffixes, {".pkg.tar.zst", ".pkg.tar.xz"}),
                system("/var/cache/dnf/*/packages", Only::suffixes, {".rpm"})};
    }
    if (id == "system-logs") {
        return {system("/var/log", Only::rotatedLogs), system("/var/log/*", Only::rotatedLogs),
                system("/var/log/journal/*", Only::rotatedLogs), system("/var/crash", Only::any)};
    }
    return {};
}

// Installer packages and archives as the Linux desktop downloads them.
std::set<std::string> extensions(const std::string& id) {
    // files() compares these with lowerExtension's result, which has no dot and covers only the
    // last suffix, so a ".tar.xz" file matches through "xz".
    if (id == "old-installers") {
        return {"deb", "rpm"};
    }
    if (id == "old-archives") {
        return {"xz", "bz2", "tgz", "zst"};
    }
    return {};
}

} // namespace

JunkRule withLinuxLocations(JunkRule rule, const platform::Environment& environment) {
    std::set<std::string> own;
    // The set is seeded with the rule's own paths, normalized after "~" expansion, so a Linux
    // location equal to one of them is not added. Inserting each accepted location also drops
    // repeats among the Linux locations themselves.
    for (const auto& path : rule.paths) {
        own.insert(paths::normalized(paths::expanding(path)));
    }
    for (auto& location : locations(rule.id, environment)) {
        if (location.path.empty() || location.path.front() != '/') {
            continue; // an XDG folder that is not set
        }
        if (own.insert(paths::normalized(location.path)).second) {
            rule.linuxLocations.push_back(std::move(location));
        }
    }
    // std::set::merge moves only names not yet excluded, so the rule's own exclusions stay as they
    // are.
    if (rule.id == "user-caches" || rule.id == "cli-caches") {
        rule.excluded.merge(notCaches(environment));
    }
    if (rule.mode.kind == JunkRule::Mode::Kind::files) {
        rule.mode.extensions.merge(extensions(rule.id));
    }
    return rule;
}

bool existsOnThisDesktop(const JunkRule& rule, const platform::Environment& environment) {
    using Kind = JunkRule::Mode::Kind;
    const Kind kind = rule.mode.kind;
    // These three modes locate their items themselves and always count. Simulators and device
    // backups never count, whatever their paths.
    if (kind == Kind::trash || kind == Kind::docker || kind == Kind::projectDependencies) {
        return true;
    }
    if (kind == Kind::unavailableSimulators || kind == Kind::iPhoneBackups) {
        return false;
    }
    // This is called on the catalogue rule, whose linuxLocations is empty, so it is true only when
    // locations() yields an absolute path not already among its own paths.
    if (!withLinuxLocations(rule, environment).linuxLocations.empty()) {
        return true;
    }
    constexpr std::array<std::string_view, 5> elsewhere{"~/Library/", "/Library/", "/private/",
                                                        "/System/", "~/.Trash"};
    // {"~/Library/Caches/X"} alone answers false and {"~/.npm"} answers true. A rule with no paths
    // and no Linux locations answers false, since any_of over nothing is false.
    return std::ranges::any_of(rule.paths, [&](const std::string& path) {
        return std::ranges::none_of(
            elsewhere, [&](std::string_view prefix) { return path.starts_with(prefix); });
    });
}

JunkRule locatedHere(const JunkRule& rule, const platform::Environment& environment) {
    JunkRule out = withLinuxLocations(rule, environment);
    const std::string& root = environment.systemLibraryRoot;
    if (!root.empty()) {
        for (auto& path : out.paths) {
            // Only absolute paths are prefixed; "~/..." paths keep pointing at the home folder.
            // With root "/tmp/r", "/Library/Logs" becomes "/tmp/r/Library/Logs".
            if (path.starts_with('/')) {
                path = root + path;
            }
        }
        for (auto& location : out.linuxLocations) {
            // User-level Linux locations stay as they are. Only system ones move under the root,
            // and the root is also stored in the location.
            if (location.system) {
                location.path = root + location.path;
                location.root = root;
            }
        }
    }
    return out;
}

} // namespace ferrow

/*
 * Builds, for one environment, the paths the removal gate refuses, and answers whether a
 * normalized path is one of them. The constructor fills the exact set (folders that may not be
 * removed themselves), the trees (nothing inside may be removed) and the keychain prefixes. The
 * home's entries go in both as named and under their real paths. `refuses` checks the root, the
 * exact set, SafetyGuard's prefixes, the keychain prefixes, the trees with their /usr and /run
 * rules, and the uid's Trash folders, in that order. `resolvedPath` resolves links while keeping a
 * missing tail as text.
 */
#include "host/safety/ProtectedLocations.h"

#include "core/Paths.h"
#include "host/safety/SafetyGuard.h"
#include "platform/UserDirs.h"
#include "platform/fs/RealPath.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace ferrow {
namespace {

// Exact entries only: "/Users" itself is refused, but nothing here refuses "/Users/x".
constexpr std::array<std::string_view, 17> systemPaths{
    "/",    "/System", "/Library", "/Applications", "/Users",       "/Volumes",
    "/usr", "/bin",    "/sbin",    "/private",      "/private/var", "/private/etc",
    "/etc", "/var",    "/opt",     "/cores",        "/Network"};

// Appended to the home path; the empty suffix protects the home itself, and "/home/u" gives
// "/home/u/Documents" and so on.
constexpr std::array<std::string_view, 21> homeSuffixes{"",
                                                        "/Library",
                                                        "/Documents",
                                                        "/Desktop",
                                                        "/Downloads",
                                                        "/Pictures",
                                                        "/Movies",
                                                        "/Music",
                                                        "/Applications",
                                                        "/Public",
                                                        "/Library/Caches",
                                                        "/Library/Logs",
                                                        "/Library/Application Support",
                                                        "/Library/Preferences",
                                                        "/Library/Containers",
                                                        "/Library/Developer",
                                                        "/Library/Mobile Documents",
                                                        "/.Trash",
                                                        "/Library/Group Containers",
                                                        "/Library/Mail",
                                                        "/Library/Keychains"};

// Linux folders that may not be removed themselves.
constexpr std::array<std::string_view, 10> linuxSystemFolders{
    "/home",  "/root", "/tmp",       "/var/tmp",   "/mnt",
    "/media", "/srv",  "/usr/local", "/var/cache", "/var/log"};

// Linux folders that may not be removed, nor anything in them. "/usr" and "/run" have rules of
// their own.
constexpr std::array<std::string_view, 10> linuxSystemTrees{
    "/boot", "/dev", "/proc", "/sys", "/etc", "/var/lib", "/lib", "/lib32", "/lib64", "/libx32"};

} // namespace

// When the home cannot be resolved its real path equals its path, so followsTheHomesLink answers
// false.
ProtectedLocations::ProtectedLocations(const platform::Environment& environment)
    : home_(paths::normalized(environment.home)), realHome_(resolvedPath(home_).value_or(home_)),
      uid_(std::to_string(environment.uid)), mountedVolumes_(environment.mountedVolumes) {
    const std::string& home = home_;
    const std::string dataHome = paths::normalized(environment.dataHome);
    for (const std::string_view path : systemPaths) {
        exact_.emplace(path);
    }
    for (const std::string_view path : linuxSystemFolders) {
        exact_.emplace(path);
    }
    for (const std::string_view path : linuxSystemTrees) {
        trees_.emplace_back(path);
    }

    // The home's own folders, also under their real paths: a home (or one of its folders) reached
    // through a link is protected by whichever path names it.
    std::vector<std::string> homeExact;
    homeExact.reserve(homeSuffixes.size());
    for (const std::string_view suffix : homeSuffixes) {
        homeExact.push_back(home + std::string(suffix));
    }
    // The XDG folders of the home and the Trash itself.
    for (const std::string& folder :
         {environment.configHome, environment.dataHome, environment.cacheHome,
          environment.picturesFolder, home + "/.local", home + "/.local/state",
          home + "/.local/bin", home + "/Videos", home + "/Templates", dataHome + "/Trash",
          dataHome + "/Trash/files", dataHome + "/Trash/info"}) {
        // Empty entries are skipped instead of being normalized into the set.
        if (!folder.empty()) {
            homeExact.push_back(paths::normalized(folder));
        }
    }
    // The folders the user-dirs file names (a pipe in its place is read as no file).
    for (const platform::UserDir& dir : platform::readUserDirs(environment.configHome, home)) {
        homeExact.push_back(paths::normalized(dir.folder));
    }
    // Keys, keyrings and wallets.
    const std::vector<std::string> homeTrees{home + "/.ssh", home + "/.gnupg",
                                             dataHome + "/keyrings", dataHome + "/kwalletd"};
    const std::string keychains = home + "/Library/Keychains";

    // Gives the path and, when it differs, its real path; a path that cannot be resolved stays
    // alone.
    const auto withRealPath = [](const std::string& path) {
        std::vector<std::string> both{path};
        if (const auto real = resolvedPath(path); real && *real != path) {
            both.push_back(*real);
        }
        return both;
    };
    for (const std::string& folder : homeExact) {
        for (std::string& path : withRealPath(folder)) {
            exact_.insert(std::move(path));
        }
    }
    for (const std::string& tree : homeTrees) {
        for (std::string& path : withRealPath(tree)) {
            trees_.push_back(std::move(path));
        }
    }
    // Kept apart from the trees because they are matched as a plain text prefix.
    keychains_ = withRealPath(keychains);
}

bool ProtectedLocations::followsTheHomesLink(std::string_view parent,
                                             std::string_view realParent) const {
    // Only a home that is itself a link, and only for a parent in the home, can pass.
    if (realHome_ == home_ || !paths::isSameOrInside(parent, home_)) {
        return false;
    }
    // With home "/home/u" leading to "/data/u", parent "/home/u/Docs" passes only when its real
    // path is "/data/u/Docs"; a further link inside the home gives another path.
    return realParent == realHome_ + std::string(parent.substr(home_.size()));
}

bool ProtectedLocations::refuses(std::string_view path) const {
    if (path.empty() || path == "/") {
        return true;
    }
    if (exact_.contains(std::string(path))) {
        return true;
    }
    for (const std::string_view prefix : SafetyGuard::protectedPrefixes) {
        if (path.starts_with(prefix)) {
            return true;
        }
    }
    // A plain text prefix: siblings whose names begin with "Keychains" are refused as well.
    for (const std::string& keychains : keychains_) {
        if (path.starts_with(keychains)) {
            return true;
        }
    }
    return insideProtectedTree(path) || isTrashFolder(path);
}

bool ProtectedLocations::insideProtectedTree(std::string_view path) const {
    for (const std::string& tree : trees_) {
        if (paths::isSameOrInside(path, tree)) {
            return true;
        }
    }
    // Everything the system installs under /usr; /usr/local belongs to the machine's owner.
    if (paths::isStrictlyInside(path, "/usr") && !paths::isStrictlyInside(path, "/usr/local")) {
        return true;
    }
    // Run-time state, except what lies on a volume mounted there (/run/media/<user>/<volume>).
    if (paths::isSameOrInside(path, "/run")) {
        // The volume list is only asked for paths under /run.
        const std::vector<std::string> volumes =
            mountedVolumes_ ? mountedVolumes_() : std::vector<std::string>{};
        for (const std::string& volume : volumes) {
            // Strictly inside: the volume's mount folder itself stays refused, and only what lies
            // on it is let through.
            if (paths::isStrictlyInside(path, paths::normalized(volume))) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// A volume's Trash folders: ".Trash-<uid>" and ".Trash/<uid>" with their "files" and "info"
// folders, and the shared ".Trash" folder.
bool ProtectedLocations::isTrashFolder(std::string_view path) const {
    // For uid 1000, "/mnt/v/.Trash-1000/files" loses "files" here, leaving ".Trash-1000" as the
    // name, which matches.
    std::string_view rest = path;
    const std::string last = paths::lastComponent(rest);
    if (last == "files" || last == "info") {
        rest = rest.substr(0, rest.size() - last.size() - 1);
    }
    const std::string name = paths::lastComponent(rest);
    // The shared ".Trash" matches only when nothing was stripped, so ".Trash/files" is not matched
    // by this test.
    if (name == ".Trash-" + uid_ || (name == ".Trash" && rest.size() == path.size())) {
        return true;
    }
    // Covers ".Trash/<uid>": "/mnt/v/.Trash/1000/info" leaves name "1000", and its parent's last
    // component is ".Trash".
    return name == uid_ && paths::lastComponent(paths::parent(rest)) == ".Trash";
}

std::optional<std::string> resolvedPath(const std::string& path) {
    // Relative paths are never resolved.
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    if (auto real = platform::realPath(path)) {
        return real;
    }
    struct stat info {};
    // Only a missing component is worked around. Any other error, an item that exists but cannot
    // be resolved such as a dangling link, or the root itself, gives nothing.
    if ((errno != ENOENT && errno != ENOTDIR) || ::lstat(path.c_str(), &info) == 0 || path == "/") {
        return std::nullopt;
    }
    // Resolves upward until a folder exists, then appends the missing names: "/home/u/new/a", with
    // neither "new" nor "a" present, becomes real "/home/u" plus "new" plus "a".
    const std::optional<std::string> parent = resolvedPath(paths::parent(path));
    if (!parent) {
        return std::nullopt;
    }
    return paths::appending(*parent, paths::lastComponent(path));
}

} // namespace ferrow

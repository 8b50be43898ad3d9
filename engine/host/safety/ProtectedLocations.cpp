#include "host/safety/ProtectedLocations.h"

#include "host/safety/SafetyGuard.h"
#include "host/walker/Paths.h"

#include <array>
#include <fstream>

namespace ferrow {
namespace {

constexpr std::array<std::string_view, 17> systemPaths{
    "/",    "/System", "/Library", "/Applications", "/Users",       "/Volumes",
    "/usr", "/bin",    "/sbin",    "/private",      "/private/var", "/private/etc",
    "/etc", "/var",    "/opt",     "/cores",        "/Network"};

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

// The folders the XDG user-dirs file of the configuration folder names ("$HOME/..." or
// absolute); lines it cannot read are left out.
std::vector<std::string> xdgUserFolders(const std::string& configHome, const std::string& home) {
    std::vector<std::string> folders;
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (!line.starts_with("XDG_") || equals == std::string::npos ||
            !line.substr(0, equals).ends_with("_DIR")) {
            continue;
        }
        std::string_view value = std::string_view(line).substr(equals + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        std::string folder;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            folder = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            folder = std::string(value);
        } else {
            continue;
        }
        std::string unescaped;
        for (std::size_t i = 0; i < folder.size(); ++i) {
            if (folder[i] == '\\' && i + 1 < folder.size()) {
                ++i;
            }
            unescaped += folder[i];
        }
        folders.push_back(url::normalized(unescaped));
    }
    return folders;
}

} // namespace

ProtectedLocations::ProtectedLocations(const platform::Environment& environment)
    : uid_(std::to_string(environment.uid)), mountedVolumes_(environment.mountedVolumes) {
    const std::string home = url::normalized(environment.home);
    const std::string dataHome = url::normalized(environment.dataHome);
    for (const std::string_view path : systemPaths) {
        exact_.emplace(path);
    }
    for (const std::string_view suffix : homeSuffixes) {
        exact_.insert(home + std::string(suffix));
    }
    keychains_ = home + "/Library/Keychains";

    for (const std::string_view path : linuxSystemFolders) {
        exact_.emplace(path);
    }
    for (const std::string_view path : linuxSystemTrees) {
        trees_.emplace_back(path);
    }
    // The XDG folders of the home and the Trash itself.
    for (const std::string& folder :
         {environment.configHome, environment.dataHome, environment.cacheHome,
          environment.picturesFolder, home + "/.local", home + "/.local/state",
          home + "/.local/bin", home + "/Videos", home + "/Templates", dataHome + "/Trash",
          dataHome + "/Trash/files", dataHome + "/Trash/info"}) {
        if (!folder.empty()) {
            exact_.insert(url::normalized(folder));
        }
    }
    for (std::string& folder : xdgUserFolders(environment.configHome, home)) {
        exact_.insert(std::move(folder));
    }
    // Keys, keyrings and wallets.
    for (const std::string& tree :
         {home + "/.ssh", home + "/.gnupg", dataHome + "/keyrings", dataHome + "/kwalletd"}) {
        trees_.push_back(tree);
    }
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
    if (path.starts_with(keychains_)) {
        return true;
    }
    return insideProtectedTree(path) || isTrashFolder(path);
}

bool ProtectedLocations::insideProtectedTree(std::string_view path) const {
    for (const std::string& tree : trees_) {
        if (url::isSameOrInside(path, tree)) {
            return true;
        }
    }
    // Everything the system installs under /usr; /usr/local belongs to the machine's owner.
    if (url::isStrictlyInside(path, "/usr") && !url::isStrictlyInside(path, "/usr/local")) {
        return true;
    }
    // Run-time state, except what lies on a volume mounted there (/run/media/<user>/<volume>).
    if (url::isSameOrInside(path, "/run")) {
        const std::vector<std::string> volumes =
            mountedVolumes_ ? mountedVolumes_() : std::vector<std::string>{};
        for (const std::string& volume : volumes) {
            if (url::isStrictlyInside(path, url::normalized(volume))) {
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
    std::string_view rest = path;
    const std::string last = url::lastComponent(rest);
    if (last == "files" || last == "info") {
        rest = rest.substr(0, rest.size() - last.size() - 1);
    }
    const std::string name = url::lastComponent(rest);
    if (name == ".Trash-" + uid_ || (name == ".Trash" && rest.size() == path.size())) {
        return true;
    }
    return name == uid_ && url::lastComponent(url::parent(rest)) == ".Trash";
}

} // namespace ferrow

/*
 * Builds the engine's picture of the machine from the running process: getenv values, Qt's home
 * folder and volume list, XDG fallbacks and fixed default paths. One shared Environment lives in a
 * function-local slot behind a mutex; current() fills it from fromProcess() on first use,
 * setCurrent() replaces it, and ScopedEnvironment puts back the pointer it saw. Readers hold a
 * shared_ptr to a const Environment, so a replacement never alters one already handed out.
 */
#include "platform/Environment.h"

#include "platform/AdminHelperLocation.h"
#include "platform/UserDirs.h"

#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include <unistd.h>

namespace ferrow::platform {
namespace {

// An unset variable and one set to the empty string both come back empty, so callers treat them
// alike.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string xdgFolder(const char* name, const std::string& home, const char* fallback) {
    std::string value = variable(name);
    // The XDG rules ignore relative values.
    if (value.empty() || value.front() != '/') {
        return home + fallback;
    }
    return value;
}

// A colon-separated list of absolute folders from the variable, or the fallback when it is unset.
std::vector<std::string> xdgDirs(const char* name, const char* fallback) {
    std::string value = variable(name);
    if (value.empty()) {
        value = fallback;
    }
    std::vector<std::string> dirs;
    std::size_t start = 0;
    // The "<=" lets a trailing colon yield an empty last part, which is dropped like relative
    // ones: "/a::b:/c" gives "/a" and "/c". The fallback applies only to an empty variable, so a
    // value made only of relative parts yields no folders at all.
    while (start <= value.size()) {
        const std::size_t end = value.find(':', start);
        const std::string part =
            value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty() && part.front() == '/') {
            dirs.push_back(part);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return dirs;
}

// Function-local statics are built on first call, thread-safely, so the slot and its mutex exist
// before any caller can reach them.
std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Environment>& currentSlot() {
    static std::shared_ptr<const Environment> slot;
    return slot;
}

} // namespace

std::string Environment::command(const std::string& name) const {
    const auto found = commands.find(name);
    return found == commands.end() ? name : found->second;
}

std::map<std::string, std::string> defaultCommands() {
    return {
        {"sh", "/bin/sh"},
        {"pkexec", "/usr/bin/pkexec"},
        {std::string(adminHelperName), adminHelperLocation()},
        {"xcrun", "/usr/bin/xcrun"},
        {"launchctl", "/bin/launchctl"},
        {"osascript", "/usr/bin/osascript"},
        {"sqlite3", "/usr/bin/sqlite3"},
        {"xdg-open", "/usr/bin/xdg-open"},
        // ---- Linux desktop profile: maintenance commands ----
        {"resolvectl", "/usr/bin/resolvectl"},
        {"sync", "/usr/bin/sync"},
        {"fc-cache", "/usr/bin/fc-cache"},
        {"update-desktop-database", "/usr/bin/update-desktop-database"},
        {"update-mime-database", "/usr/bin/update-mime-database"},
        {"localsearch", "/usr/bin/localsearch"},
        {"tracker3", "/usr/bin/tracker3"},
        // Linux desktop profile: applications and launch items.
        {"flatpak", "/usr/bin/flatpak"},
        {"dpkg", "/usr/bin/dpkg"},
        {"apt-get", "/usr/bin/apt-get"},
    };
}

std::vector<std::string> userLanguages() {
    std::string locale;
    // The messages locale is the first non-empty one of LC_ALL, LC_MESSAGES and LANG, in that
    // order.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.empty()) {
            break;
        }
    }
    // As gettext does: the plain locale means untranslated texts, whatever LANGUAGE says.
    if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") {
        return {};
    }
    std::vector<std::string> languages;
    const std::string list = variable("LANGUAGE");
    std::size_t start = 0;
    while (start < list.size()) {
        // Clamping npos to the size takes the last part, and the loop ends as start then passes
        // the size; empty parts are skipped. Example: LANGUAGE "fr::de" with LANG "de_DE.UTF-8"
        // gives fr, de, de_DE.UTF-8, and a name found in both places is kept twice.
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) {
            languages.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    languages.push_back(locale);
    return languages;
}

std::vector<std::string> defaultDockerLocations() {
    return {
        "/usr/local/bin/docker",
        "/opt/homebrew/bin/docker",
        "/Applications/Docker.app/Contents/Resources/bin/docker",
        "/usr/bin/docker",
    };
}

std::vector<std::string> realMountedVolumes() {
    std::vector<std::string> roots;
    std::set<std::string> seen;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isRoot()) {
            continue;
        }
        const std::string root = volume.rootPath().toStdString();
        // A path mounted more than once keeps only its first place in Qt's order, and "/" is
        // dropped by its path as well as by Qt's root flag.
        if (root.empty() || root == "/" || !seen.insert(root).second) {
            continue;
        }
        roots.push_back(root);
    }
    return roots;
}

// The home comes first because every XDG folder is built from it, and configHome comes before
// picturesFolder because the user-dirs file is read there. When neither Qt nor HOME gives a home,
// the fallbacks become paths such as "/.local/share".
Environment Environment::fromProcess() {
    Environment environment;
    environment.home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    if (environment.home.empty()) {
        environment.home = variable("HOME");
    }
    environment.dataHome = xdgFolder("XDG_DATA_HOME", environment.home, "/.local/share");
    environment.configHome = xdgFolder("XDG_CONFIG_HOME", environment.home, "/.config");
    environment.cacheHome = xdgFolder("XDG_CACHE_HOME", environment.home, "/.cache");
    environment.stateHome = xdgFolder("XDG_STATE_HOME", environment.home, "/.local/state");
    environment.dataDirs = xdgDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    // Read with our own reader of the user-dirs file, which never waits on a pipe in its place.
    environment.picturesFolder =
        userFolder(environment.configHome, environment.home, "PICTURES", "Pictures");
    environment.applicationDataFolder = environment.dataHome + "/Brimvale";
    environment.applicationFolders = {"/Applications", environment.home + "/Applications",
                                      "/Applications/Utilities", "/opt"};
    environment.uid = ::getuid();
    // The clock and the volume list are asked afresh at each call, whereas the languages below are
    // read once, here.
    environment.now = [] { return std::chrono::system_clock::now(); };
    environment.mountedVolumes = [] { return realMountedVolumes(); };
    environment.commands = defaultCommands();
    environment.dockerLocations = defaultDockerLocations();

    // Linux desktop profile: applications and launch items.
    environment.configDirs = xdgDirs("XDG_CONFIG_DIRS", "/etc/xdg");
    environment.appImageFolders = {environment.home + "/Applications",
                                   environment.home + "/AppImages",
                                   environment.home + "/.local/bin"};
    environment.flatpakUserInstallation = environment.dataHome + "/flatpak";
    environment.flatpakSystemInstallation = "/var/lib/flatpak";
    environment.flatpakAppData = environment.home + "/.var/app";
    environment.dpkgDatabase = "/var/lib/dpkg";
    environment.systemUnitFolders = {"/etc/systemd/system", "/run/systemd/system",
                                     "/usr/local/lib/systemd/system", "/usr/lib/systemd/system",
                                     "/lib/systemd/system"};
    environment.programFolders = {environment.home + "/.local/bin",
                                  "/usr/local/bin",
                                  "/usr/bin",
                                  "/bin",
                                  "/usr/local/sbin",
                                  "/usr/sbin",
                                  "/sbin",
                                  "/usr/games",
                                  "/usr/local/games"};
    environment.languages = userLanguages();
    return environment;
}

// Only folders outside home + "/" gain the root: with root "/tmp/t" and home "/home/u", "/etc/xdg"
// becomes "/tmp/t/etc/xdg", while "/home/u/.local/bin" stays as it is. The two single paths are
// prefixed without that test, and a second call prefixes everything again.
void Environment::confineDesktopProfile(const std::string& root) {
    const auto below = [&root, this](std::vector<std::string>& folders) {
        for (std::string& folder : folders) {
            if (!folder.starts_with(home + "/")) {
                folder = root + folder;
            }
        }
    };
    below(configDirs);
    below(systemUnitFolders);
    below(programFolders);
    flatpakSystemInstallation = root + flatpakSystemInstallation;
    dpkgDatabase = root + dpkgDatabase;
    for (const char* name : {"flatpak", "dpkg", "apt-get"}) {
        commands[name] = root + "/bin/" + name;
    }
    // No bus answers there until a test starts one and names it.
    sessionBusAddress = "unix:path=" + root + "/run/no-session-bus";
    systemBusAddress = "unix:path=" + root + "/run/no-system-bus";
}

std::shared_ptr<const Environment> Environment::current() {
    // The lock is held while fromProcess() runs, so concurrent first callers build only one
    // environment between them.
    std::lock_guard lock(currentMutex());
    auto& slot = currentSlot();
    if (!slot) {
        slot = std::make_shared<const Environment>(fromProcess());
    }
    return slot;
}

void Environment::setCurrent(Environment environment) {
    // The environment is moved into its shared_ptr before the lock is taken, so the lock covers
    // only the pointer swap.
    auto next = std::make_shared<const Environment>(std::move(environment));
    std::lock_guard lock(currentMutex());
    currentSlot() = std::move(next);
}

// Going through current() means a scope opened before anything was set saves the process
// environment, not an empty slot.
ScopedEnvironment::ScopedEnvironment(Environment environment) : previous_(Environment::current()) {
    Environment::setCurrent(std::move(environment));
}

ScopedEnvironment::~ScopedEnvironment() {
    std::lock_guard lock(currentMutex());
    // Each object restores exactly the pointer it saw, so nested scopes must end in reverse order,
    // as automatic variables do; previous_ also keeps that environment alive until then.
    currentSlot() = previous_;
}

} // namespace ferrow::platform

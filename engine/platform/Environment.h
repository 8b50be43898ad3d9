#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow::platform {

class AdminBackend;

// Everything the engine learns from the machine it runs on. Engine parts read the current
// environment instead of the process's own state, so tests can point every scan, removal and
// reading at temporary folders, fake commands and captured /proc and /sys files.
struct Environment {
    std::string home;                            // the user's home folder
    std::string dataHome;                        // XDG data folder (~/.local/share)
    std::string configHome;                      // XDG config folder (~/.config)
    std::string cacheHome;                       // XDG cache folder (~/.cache)
    std::vector<std::string> dataDirs;           // XDG system data folders (/usr/share, ...)
    std::string picturesFolder;                  // root of the folder-backed photo library
    std::string applicationDataFolder;           // our own data folder: history, consents
    std::vector<std::string> applicationFolders; // where application bundles are looked for
    uid_t uid = 0;

    std::function<std::chrono::system_clock::time_point()> now;
    // Root folders of the mounted volumes other than "/" (real, ready file systems only).
    std::function<std::vector<std::string>()> mountedVolumes;

    // Logical command name -> absolute path of the program to run.
    std::map<std::string, std::string> commands;
    // Where the Docker command-line tool is looked for, in order; the first executable file wins.
    std::vector<std::string> dockerLocations;

    std::string procRoot = "/proc";
    std::string sysRoot = "/sys";
    std::string etcRoot = "/etc";
    // Where the system-wide locations of the junk catalogue ("/Library/Caches", ...) are read:
    // empty for the real root, a folder that stands for "/" in tests.
    std::string systemLibraryRoot;

    // Runs administrator scripts; empty means the production backend.
    std::shared_ptr<AdminBackend> adminBackend;

    // D-Bus addresses of the user's session bus (where the user's service manager answers) and of
    // the system bus; empty means the bus the process would reach by itself.
    std::string sessionBusAddress;
    std::string systemBusAddress;

    // Base address (scheme, host, port) of the App Store lookup service the update check asks;
    // empty means none is configured, and the lookup then finds nothing.
    std::string updateLookupURL;

    // ---- Linux desktop profile: junk scan and maintenance ----
    // The junk rules read the XDG folders above and this one for their Linux locations; the
    // maintenance tasks find their Linux commands in `commands` (see defaultCommands()) and the
    // kernel's cache switch under `procRoot`.
    std::string stateHome; // XDG state folder (~/.local/state): logs and history of applications

    // ---- Linux desktop profile: applications and launch items ----------------------------
    // Where the Linux counterparts of application bundles, their leftovers and the launch folders
    // live. Commands: "flatpak", "dpkg", "apt-get" in the command table; the service managers are
    // asked over the buses below.
    std::vector<std::string> configDirs;        // XDG system config folders (/etc/xdg)
    std::vector<std::string> appImageFolders;   // ~/Applications, ~/AppImages, ~/.local/bin
    std::string flatpakUserInstallation;        // ~/.local/share/flatpak
    std::string flatpakSystemInstallation;      // /var/lib/flatpak
    std::string flatpakAppData;                 // ~/.var/app: each Flatpak application's home
    std::string dpkgDatabase;                   // /var/lib/dpkg: "status" and "info/<pkg>.list"
    std::vector<std::string> systemUnitFolders; // system service units, first one wins
    std::vector<std::string> programFolders;    // where a command named without a path is found
    // The user's languages for translated texts, best first, as locale names ("de_DE.UTF-8",
    // "fr"): LANGUAGE's list, then the messages locale (LC_ALL, LC_MESSAGES or LANG); empty for
    // the plain "C" locale. Desktop entries' names are read in these.
    std::vector<std::string> languages;

    // Moves every system-wide location of this block below `root` and points its commands at
    // `root`/bin and both buses at sockets there, so that tests read, run and ask only what they
    // put there.
    void confineDesktopProfile(const std::string& root);
    // ---- end of the Linux desktop profile: applications and launch items ------------------

    // The path of a command by its logical name ("xcrun", "docker", "launchctl", ...); a name
    // missing from the table is returned unchanged, which no program start accepts.
    std::string command(const std::string& name) const;

    // The environment of this process: real home, XDG folders, volumes, clock and commands.
    static Environment fromProcess();

    // The environment every engine call reads. Set once at start-up or per test.
    static std::shared_ptr<const Environment> current();
    static void setCurrent(Environment environment);
};

// The default command table: the paths the engine uses when nothing else is configured.
std::map<std::string, std::string> defaultCommands();

// The user's languages as this process's locale variables give them (see Environment::languages).
std::vector<std::string> userLanguages();

// The default Docker tool locations: the usual install folders, then the system's own.
std::vector<std::string> defaultDockerLocations();

// Mounted volumes as the platform reports them: real, ready file systems, de-duplicated, "/" left
// out.
std::vector<std::string> realMountedVolumes();

// Replaces the current environment for the lifetime of the object.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(Environment environment);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::shared_ptr<const Environment> previous_;
};

} // namespace ferrow::platform

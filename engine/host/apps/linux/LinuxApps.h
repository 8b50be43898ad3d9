#pragma once

#include "core/Safety.h"
#include "host/apps/InstalledApp.h"
#include "host/running/ProcessTable.h"
#include "host/trash/CleanOutcome.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// The applications of a Linux desktop beside the bundles: AppImages, Flatpak applications and
// the distribution's packaged desktop applications, the files they leave in the XDG folders, and
// uninstalling them with their own tools.
namespace ferrow::linuxapps {

// An application found, with the path whose allocated size is its size ("" when the size is
// already known, as for a package).
struct Found {
    InstalledApp app;
    std::string measure;
};

// AppImages in the AppImage folders: files named "*.AppImage" (any letter case) or carrying the
// AppImage mark in their header. Name and version come from the file name
// ("Editor-2.1.0-x86_64.AppImage" gives "Editor" and "2.1.0"); the last use is the file's
// access time, taken before the header is read.
std::vector<Found> appImages(std::stop_token stop = {});

// How much of a file's start the AppImage mark needs.
inline constexpr std::size_t appImageHeaderBytes = 11;

// Whether a file's first bytes carry the AppImage mark: an ELF header with "AI" and type 1 or 2
// at offset 8.
bool isAppImageHeader(std::string_view header);

// What an AppImage's file name tells: "Editor-2.1.0-x86_64.AppImage" gives "Editor" and
// "2.1.0" (an architecture at the end and a "v" before the version are dropped), "tool.AppImage"
// gives "tool" and "". A name without the extension is read the same way.
struct AppImageName {
    std::string name;
    std::string version;
};
AppImageName appImageName(std::string_view fileName);

// The user's running processes of an AppImage, as the environment's process root shows them: those
// whose executable is the AppImage (its runtime) or whose environment names it in "APPIMAGE" (the
// program it mounted or unpacked, and what that started), each compared by real path. A root is
// one of them whose parent is not; when a root is a running application of its own (see
// runningApplications), the processes quitting it reaches (see applicationProcesses) belong to
// the AppImage too. Zombies, other users' processes and this program's own process are left out.
struct AppImageProcesses {
    std::vector<ProcessIdentity> roots;     // in pid order
    std::vector<ProcessIdentity> processes; // the roots first, then the rest in pid order
};
AppImageProcesses appImageProcesses(const std::string& appImage);

// Asks every running instance of the AppImage to quit: SIGTERM to each of its processes, each only
// while it is still the process that was found. Returns how many roots were asked.
int quitAppImage(const std::string& appImage);

// Flatpak applications of the user's and the system's installation, read from their deployed
// folders: identifier and command from "metadata", name from the exported desktop entry,
// version from the newest release of the metadata file, last use from the access time of the
// command.
std::vector<Found> flatpaks(std::stop_token stop = {});

// What a Flatpak application's "metadata" file says of it: the identifier ("name") and command of
// its "[Application]" group, "" where absent.
struct FlatpakMetadata {
    std::string name;
    std::string command;
};
FlatpakMetadata parseFlatpakMetadata(std::string_view text);

// The version of the first release a metainfo (AppStream) file's text lists, releases coming
// newest first: the "version" attribute of its first "<release " tag; "" when there is none.
std::string parseMetainfoVersion(std::string_view text);

// Desktop applications of the XDG data folders' "applications" folders whose entry belongs to an
// installed package (dpkg's file lists, or "dpkg -S" when they cannot be read): one application
// a package, with the package's version and installed size, last use from the access time of the
// program the entry starts. Entries that are hidden, not shown or not applications are left out.
std::vector<Found> packagedApps(std::stop_token stop = {});

// The owners "dpkg -S" names for the wanted paths: lines "pkg[:arch][, pkg2]: /path", the first
// package counting (without its architecture); diversion lines and other paths are left out.
// Path -> package.
std::map<std::string, std::string> parseDpkgOwners(std::string_view output,
                                                   const std::set<std::string>& wanted);

// A package dpkg's status file lists as installed.
struct DpkgPackage {
    std::string version;
    std::int64_t installedBytes = 0; // its "Installed-Size"; 0 when missing or out of range
    bool essential = false;          // "Essential: yes": the system cannot work without it
    std::string priority;            // "required", "important", "optional", ...
};

// The installed packages of dpkg's status file's text: the paragraphs whose "Status" ends in
// " installed", by their "Package" name. Continuation lines and other fields are passed over.
std::map<std::string, DpkgPackage> parseDpkgStatus(std::string_view text);

// The package this application is installed from.
inline constexpr const char* ownPackage = "brimvale";

// Why a package may not be uninstalled from here ("an essential package of the system", "a
// package the system needs (priority required)", "Brimvale itself"); empty when it may.
std::string protectionOf(const std::string& package, const DpkgPackage& info);

// The desktop entries a dpkg file list ("info/<package>.list", one path a line) names: the
// lines ending in ".desktop", as views into `text`.
std::vector<std::string_view> parseDpkgFileList(std::string_view text);

// A folder an application keeps in the XDG folders or in ~/.var/app.
struct LeftoverCandidate {
    std::string path;
    std::string_view kind;
    Safety safety;
};

// The existing XDG config, data, cache and state folders named after the application's
// identifier (`safe` for a reverse-DNS identifier, else `review`) or, in any letter case, after
// any name it goes by (see AppNames.h: its name, executable, desktop entry and window class) that
// no other installed application goes by (`review`), hidden home folders named so (`review`),
// then ~/.var/app/<identifier> for a Flatpak application. Each path once.
std::vector<LeftoverCandidate> xdgLeftovers(const InstalledApp& app);

// The folders searched for leftovers of removed applications, with the kind of what they hold.
struct OrphanFolder {
    std::string path;
    std::string_view kind;
};
std::vector<OrphanFolder> xdgOrphanFolders();

// What a simulated removal ("apt-get -s remove <package>") would do: whether it removes the
// package, the other packages of its "Remv" and "Purg" lines and the packages of its "Inst" lines,
// each once, in the order of the text. One removal counts as the package itself: the one named
// as asked, else the first of that name with an architecture ("pkg:amd64"); the same package of
// another architecture is another package.
struct RemovalPlan {
    bool removesPackage = false;
    std::vector<std::string> alsoRemoved;
    std::vector<std::string> installed;
};
RemovalPlan parseRemovalPlan(std::string_view simulation, std::string_view package);

// Why the package manager may not remove a package alone; nothing when it may. Asks for a
// simulated removal ("apt-get -s remove <package>") and refuses when it would remove or install
// any other package, when it would not remove this one, or when it cannot be asked.
[[nodiscard]] std::optional<std::string> packageRemovalRefusal(const std::string& package);

// Removes a Flatpak application or a package with its own tool: a user installation's with
// flatpak; a system installation's through the administrator helper, behind a prompt naming it;
// a package through PackageKit when it is on the system bus (its simulated removal first,
// refused when it would remove any other package, then the removal behind PackageKit's own
// prompt), otherwise through the helper's dpkg removal once `packageRemovalRefusal` has nothing
// against it. Nothing when it went; otherwise why it stayed.
[[nodiscard]] std::optional<std::string> uninstallWithTool(const InstalledApp& app);

// Whether a text can be handed to the tools as a Flatpak identifier or a package name: letters,
// digits and ".-_+:" only, not starting with "-".
bool isSafeToolName(std::string_view name);

} // namespace ferrow::linuxapps

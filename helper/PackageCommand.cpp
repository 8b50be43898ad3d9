/*
 * Checks a package removal request against the system found below a root, and only when nothing
 * refuses it runs dpkg or flatpak to remove the package. removePackage asks packageRefusal, which
 * picks debianRefusal or flatpakRefusal by kind. debianRefusal reads dpkg's status file, looks the
 * package up and asks linuxapps::protectionOf about it. flatpakRefusal requires the application's
 * folder to be a directory. The tool's standard output and error are written to the helper's own,
 * and its exit status alone chooses between removedStatus and someFailedStatus.
 */
#include "PackageCommand.h"

#include "RemoveCommand.h"

#include "host/apps/linux/LinuxApps.h"
#include "platform/admin/AdminHelperCall.h"
#include "platform/fs/RegularFile.h"
#include "platform/process/ChildProcess.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace brimvale::helper {
namespace {

namespace adminhelper = ferrow::platform::adminhelper;

constexpr const char* dpkg = "/usr/bin/dpkg";
constexpr const char* flatpak = "/usr/bin/flatpak";
constexpr double removalTimeout = 900;
// dpkg's status file of a large system is a few megabytes.
constexpr std::size_t maximumStatusBytes = 64 * 1024 * 1024;

// With root "/" the path is returned unchanged; otherwise the two are concatenated, so root
// "/tmp/r" and "/var/lib/dpkg/status" give "/tmp/r/var/lib/dpkg/status", which holds only while
// `path` begins with '/'.
std::string below(const std::string& root, const std::string& path) {
    return root == "/" ? path : root + path;
}

std::optional<std::string> debianRefusal(const std::string& name, const std::string& root) {
    const std::string statusFile = below(root, "/var/lib/dpkg/status");
    const auto status = ferrow::platform::readRegularFile(statusFile, maximumStatusBytes,
                                                          ferrow::platform::LastLink::follow);
    if (!status) {
        return "cannot read dpkg's status file " + statusFile;
    }
    // Everything from the first ':' on is dropped before the lookup, so "libc6:amd64" is looked up
    // as "libc6". A name without ':' stays whole, because find returns npos and substr(0, npos)
    // takes all of it. The messages still show the full name.
    const std::string package = name.substr(0, name.find(':'));
    const auto installed = ferrow::linuxapps::parseDpkgStatus(*status);
    const auto found = installed.find(package);
    if (found == installed.end()) {
        return "\"" + name + "\" is not an installed package";
    }
    // An empty protection text means the package may go; any other text becomes the reason, as in
    // "\"name\" is " followed by that text.
    if (const std::string protection = ferrow::linuxapps::protectionOf(package, found->second);
        !protection.empty()) {
        return "\"" + name + "\" is " + protection;
    }
    return std::nullopt;
}

std::optional<std::string> flatpakRefusal(const std::string& id, const std::string& root) {
    struct stat info {};
    const std::string folder = below(root, "/var/lib/flatpak/app/" + id);
    // A failed stat (nothing there) and a path that is not a folder both lead to the same refusal.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return "\"" + id + "\" is not installed in the system's Flatpak installation";
    }
    return std::nullopt;
}

// Why the package may not be removed, or nothing when it may.
std::optional<std::string> packageRefusal(const std::string& kind, const std::string& name,
                                          const std::string& root) {
    // Any kind other than debianPackage is treated as a Flatpak id.
    return kind == adminhelper::debianPackage ? debianRefusal(name, root)
                                              : flatpakRefusal(name, root);
}

} // namespace

int removePackage(const std::string& kind, const std::string& name, const std::string& root) {
    if (const auto refused = packageRefusal(kind, name, root)) {
        std::fputs(("brimvale-admin-helper: " + *refused + "; nothing was removed\n").c_str(),
                   stderr);
        return refusedStatus;
    }
    const bool debian = kind == adminhelper::debianPackage;
    const std::vector<std::string> arguments =
        debian ? std::vector<std::string>{"--remove", name}
               : std::vector<std::string>{"uninstall", "--system", "--noninteractive", name};
    const ferrow::platform::ChildResult child =
        ferrow::platform::runChild(debian ? dpkg : flatpak, arguments, removalTimeout);
    // The child's output is written out as the result holds it, after runChild has returned.
    std::fwrite(child.out.data(), 1, child.out.size(), stdout);
    std::fwrite(child.err.data(), 1, child.err.size(), stderr);
    // Any non-zero exit of the tool maps to someFailedStatus, never to refusedStatus.
    return child.status == 0 ? removedStatus : someFailedStatus;
}

} // namespace brimvale::helper

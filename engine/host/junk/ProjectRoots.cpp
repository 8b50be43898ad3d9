// The default search roots of the old project finder: the home folder and the external drives.
#include "host/junk/ProjectDependencies.h"

#include "core/Paths.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"

#include <QStorageInfo>
#include <QString>

#include <algorithm>
#include <cctype>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace ferrow::ProjectDependencies {
namespace {

// Where external drives are mounted here (udisks, older desktops, by hand).
constexpr std::string_view externalMountFolders[] = {"/media", "/run/media", "/mnt"};

// File systems whose data lies on another machine.
constexpr unsigned long networkFileSystems[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x73757245, // Coda
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x564C,     // NCP
    0x00C36400, // Ceph
    0x01021997, // 9P
};
constexpr unsigned long fuseFileSystem = 0x65735546;

// Local unless the file system is a network one; a FUSE file system is local only when a block
// device backs it (NTFS and exFAT drives), since the others (sshfs, cloud mounts) cannot tell.
std::optional<bool> isLocal(const std::string& path, unsigned long type) {
    if (std::find(std::begin(networkFileSystems), std::end(networkFileSystems), type) !=
        std::end(networkFileSystems)) {
        return false;
    }
    if (type == fuseFileSystem) {
        const QStorageInfo storage(QString::fromStdString(path));
        if (!storage.isValid()) {
            return std::nullopt;
        }
        return storage.fileSystemType() == "fuseblk";
    }
    return true;
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<VolumeFacts> volumeFacts(const std::string& path) {
    struct stat volume {};
    struct stat root {};
    struct statfs system {};
    struct statvfs flags {};
    if (::stat(path.c_str(), &volume) != 0 || ::statfs(path.c_str(), &system) != 0 ||
        ::statvfs(path.c_str(), &flags) != 0) {
        return std::nullopt;
    }
    return VolumeFacts{
        .path = path,
        .isLocal = isLocal(path, static_cast<unsigned long>(system.f_type)),
        .isReadOnly = (flags.f_flag & ST_RDONLY) != 0,
        .isRootFileSystem = ::stat("/", &root) == 0
                                ? std::optional<bool>(root.st_dev == volume.st_dev)
                                : std::nullopt,
        .isBrowsable = std::nullopt,
        .hasBackupDatabase = paths::exists(paths::appending(path, "Backups.backupdb")),
    };
}

bool isDefaultRootVolume(const VolumeFacts& volume) {
    const bool external = std::any_of(
        std::begin(externalMountFolders), std::end(externalMountFolders),
        [&](std::string_view folder) { return paths::isStrictlyInside(volume.path, folder); });
    return external && volume.isLocal.value_or(false) && !volume.isReadOnly.value_or(false) &&
           !volume.isRootFileSystem.value_or(false) && volume.isBrowsable.value_or(true) &&
           !volume.hasBackupDatabase &&
           lowercased(paths::lastComponent(volume.path)).find("time machine") == std::string::npos;
}

std::vector<std::string> defaultRoots() {
    const auto environment = platform::Environment::current();
    std::vector<std::string> roots{environment->home};
    const auto volumes =
        environment->mountedVolumes ? environment->mountedVolumes() : std::vector<std::string>{};
    for (const auto& path : volumes) {
        // A hidden volume is never offered.
        if (paths::lastComponent(path).starts_with('.')) {
            continue;
        }
        const auto facts = volumeFacts(path);
        if (facts && isDefaultRootVolume(*facts)) {
            roots.push_back(path);
        }
    }
    return roots;
}

} // namespace ferrow::ProjectDependencies

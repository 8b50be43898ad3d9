/*
 * Decides whether a Trash folder may be used by checking its three paths with lstat, so a link is
 * judged as itself and not by what it points to. The paths are checked in the order directory,
 * `files`, `info`; the first refusal found is the answer, and a missing path is let through.
 */
#include "host/trashbin/TrashFolderCheck.h"

#include "host/walker/Paths.h"

#include <cerrno>

#include <sys/stat.h>

namespace ferrow {

namespace {

// The refusal for one folder of the Trash, judged on the item itself, never on what a link
// points to.
std::optional<std::string> folderRefusal(const std::string& path, uid_t uid) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // A missing path holds nothing to list or remove, so it is not refused; any other lstat
        // failure is.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return "Could not check the Trash folder " + paths::abbreviatedPath(path) + ".";
    }
    const std::string shown = paths::abbreviatedPath(path);
    if (S_ISLNK(info.st_mode)) {
        return "Refused the Trash folder " + shown + ": it is a link.";
    }
    if (!S_ISDIR(info.st_mode)) {
        return "Refused the Trash folder " + shown + ": it is not a folder.";
    }
    if (info.st_uid != uid) {
        return "Refused the Trash folder " + shown + ": it does not belong to you.";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> trashFolderRefusal(const platform::TrashFolder& folder, uid_t uid) {
    for (const std::string* path : {&folder.directory, &folder.files, &folder.info}) {
        if (auto refusal = folderRefusal(*path, uid)) {
            return refusal;
        }
    }
    return std::nullopt;
}

} // namespace ferrow

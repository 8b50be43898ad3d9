/*
 * Lists the user's freedesktop.org Trash folders from the current Environment and decides where a
 * given path lies among them. Every check uses lstat, so a link is judged as a link and never
 * followed. trashFolders builds the list that trashHolding walks in order. The first folder whose
 * `files` components begin the path's components is the one used; trashHolding then runs
 * trashFolderFault on it and looks for links between `files` and the item. trashFolderHolding and
 * removeTrashInfo both go through trashHolding, so each acts only on a path that trashHolding
 * finds held.
 */
#include "platform/trash/TrashFolders.h"

#include "platform/Environment.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

// lstat here means a link that points to a folder does not count as a folder, whoever owns its
// target.
bool isUsersFolder(const std::string& path, uid_t uid) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

// The sticky bit is also read from the entry itself, so a link to a sticky folder fails.
bool isStickyFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & S_ISVTX) != 0;
}

// `files` and `info` are built before `directory` is moved from.
TrashFolder folderAt(std::string directory, std::string topdir, bool isHome) {
    TrashFolder folder;
    folder.files = directory + "/files";
    folder.info = directory + "/info";
    folder.directory = std::move(directory);
    folder.topdir = std::move(topdir);
    folder.isHome = isHome;
    return folder;
}

// The loop stops at one character, so "/mnt//" becomes "/mnt" while "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The components of a path between its "/" separators, empty and "." ones left out.
std::vector<std::string> componentsOf(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // `<=` takes the text after the last slash as well. Example "/a//./b": the parts are "", "a",
    // "", "." and "b"; only "a" and "b" are kept. A trailing slash ends with an empty part, which
    // is dropped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Components are compared as text and never resolved, so a ".." anywhere counts.
bool climbs(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

// errno is read straight after the failed lstat, before any other call can change it. ENOENT is
// not a fault, so a folder that does not exist yet passes.
std::optional<TrashFolderFault> faultOf(const std::string& path, uid_t uid) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return TrashFolderFault{TrashFolderFault::Kind::unreadable, path,
                                std::error_code(errno, std::system_category())};
    }
    if (S_ISLNK(info.st_mode)) {
        return TrashFolderFault{TrashFolderFault::Kind::link, path, {}};
    }
    if (!S_ISDIR(info.st_mode)) {
        return TrashFolderFault{TrashFolderFault::Kind::notFolder, path, {}};
    }
    if (info.st_uid != uid) {
        return TrashFolderFault{TrashFolderFault::Kind::notOwned, path, {}};
    }
    return std::nullopt;
}

} // namespace

// The home Trash is listed first and always, even when it does not exist yet.
std::vector<TrashFolder> trashFolders() {
    const auto environment = Environment::current();
    std::vector<TrashFolder> folders;
    folders.push_back(folderAt(environment->dataHome + "/Trash", std::string(), true));
    const std::string uid = std::to_string(environment->uid);
    // With no mountedVolumes function, only the home Trash is listed.
    const auto volumes =
        environment->mountedVolumes ? environment->mountedVolumes() : std::vector<std::string>{};
    for (const std::string& volume : volumes) {
        const std::string topdir = withoutTrailingSlash(volume);
        // After trimming, both "/" and "//" arrive here as "/" and add no folder.
        if (topdir.empty() || topdir == "/") {
            continue;
        }
        const std::string shared = topdir + "/.Trash";
        // One volume can add both its shared "$topdir/.Trash/$uid" and its own ".Trash-$uid".
        if (isStickyFolder(shared) && isUsersFolder(shared + "/" + uid, environment->uid)) {
            folders.push_back(folderAt(shared + "/" + uid, topdir, false));
        }
        const std::string own = topdir + "/.Trash-" + uid;
        if (isUsersFolder(own, environment->uid)) {
            folders.push_back(folderAt(own, topdir, false));
        }
    }
    return folders;
}

// unreadable has no fixed code, so it returns the lstat error that faultOf stored.
std::error_code TrashFolderFault::asError() const {
    switch (kind) {
    case Kind::link:
        return {ELOOP, std::system_category()};
    case Kind::notFolder:
        return {ENOTDIR, std::system_category()};
    case Kind::notOwned:
        return {EACCES, std::system_category()};
    case Kind::unreadable:
        break;
    }
    return error;
}

std::optional<TrashFolderFault> trashFolderFault(const TrashFolder& folder, uid_t uid) {
    // Checks run in the order directory, `files`, `info`, and the first fault is returned. When
    // the directory is missing, its children are missing too, so all three pass.
    for (const std::string* path : {&folder.directory, &folder.files, &folder.info}) {
        if (auto fault = faultOf(*path, uid)) {
            return fault;
        }
    }
    return std::nullopt;
}

TrashHolding trashHolding(const std::string& path) {
    TrashHolding holding;
    const std::vector<std::string> parts = componentsOf(path);
    // These checks look only at the text and touch no file. A relative path, an empty one or one
    // with ".." stays outside.
    if (path.empty() || path.front() != '/' || climbs(parts)) {
        return holding;
    }
    const uid_t uid = Environment::current()->uid;
    for (const TrashFolder& folder : trashFolders()) {
        const std::vector<std::string> files = componentsOf(folder.files);
        // The path must have more components than `files`, so the `files` folder itself is
        // outside. Comparing components makes "Trash//files/./x" match just as "Trash/files/x"
        // does.
        if (parts.size() <= files.size() ||
            !std::equal(files.begin(), files.end(), parts.begin())) {
            continue;
        }
        holding.folder = folder;
        // The remaining parts are joined with "/": components [...files, "a", "b.txt"] give
        // "a/b.txt".
        for (std::size_t i = files.size(); i < parts.size(); ++i) {
            holding.below += (i == files.size() ? "" : "/") + parts[i];
        }
        if ((holding.fault = trashFolderFault(folder, uid))) {
            holding.kind = TrashHolding::Kind::folderRefused;
            return holding;
        }
        holding.kind = TrashHolding::Kind::held;
        std::string reached = folder.files;
        // Only the parents are checked (`i + 1 < size`), so the item itself may be a link. For
        // "a/b/c" the loop checks `files`/a and `files`/a/b.
        for (std::size_t i = files.size(); i + 1 < parts.size(); ++i) {
            reached += "/" + parts[i];
            struct stat info {};
            // The kind stays held when a parent is missing.
            if (::lstat(reached.c_str(), &info) != 0) {
                break; // nothing further down is there either
            }
            if (S_ISLNK(info.st_mode)) {
                holding.kind = TrashHolding::Kind::linkOnTheWay;
                break;
            }
        }
        return holding;
    }
    return holding;
}

std::optional<TrashFolder> trashFolderHolding(const std::string& path) {
    TrashHolding holding = trashHolding(path);
    if (holding.kind != TrashHolding::Kind::held) {
        return std::nullopt;
    }
    return std::move(holding.folder);
}

void removeTrashInfo(const std::string& location) {
    const TrashHolding holding = trashHolding(location);
    // Only an item directly in `files` has a ".trashinfo". Such an item has no parent to check, so
    // its info is found even after the item is gone; "x" maps to `info`/x.trashinfo.
    if (holding.kind != TrashHolding::Kind::held || holding.below.find('/') != std::string::npos) {
        return;
    }
    ::unlink((holding.folder.info + "/" + holding.below + ".trashinfo").c_str());
}

} // namespace ferrow::platform

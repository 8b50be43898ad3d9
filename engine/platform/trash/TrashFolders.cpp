#include "platform/trash/TrashFolders.h"

#include "platform/Environment.h"
#include "platform/fs/RealPath.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

bool isUsersFolder(const std::string& path, uid_t uid) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

bool isStickyFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & S_ISVTX) != 0;
}

TrashFolder folderAt(std::string directory, std::string topdir, bool isHome) {
    TrashFolder folder;
    folder.files = directory + "/files";
    folder.info = directory + "/info";
    folder.directory = std::move(directory);
    folder.topdir = std::move(topdir);
    folder.isHome = isHome;
    return folder;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool isInside(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return path.size() > 1 && path.front() == '/';
    }
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

bool climbs(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::vector<TrashFolder> trashFolders() {
    const auto environment = Environment::current();
    std::vector<TrashFolder> folders;
    folders.push_back(folderAt(environment->dataHome + "/Trash", std::string(), true));
    const std::string uid = std::to_string(environment->uid);
    const auto volumes =
        environment->mountedVolumes ? environment->mountedVolumes() : std::vector<std::string>{};
    for (const std::string& volume : volumes) {
        const std::string topdir = withoutTrailingSlash(volume);
        if (topdir.empty() || topdir == "/") {
            continue;
        }
        const std::string shared = topdir + "/.Trash";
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

std::optional<TrashFolder> trashFolderHolding(const std::string& path) {
    if (path.empty() || path.front() != '/' || climbs(path)) {
        return std::nullopt;
    }
    const std::string trimmed = withoutTrailingSlash(path);
    const std::size_t slash = trimmed.rfind('/');
    const std::string name = trimmed.substr(slash + 1);
    if (name.empty() || name == ".") {
        return std::nullopt;
    }
    const auto parent = realPath(slash == 0 ? std::string("/") : trimmed.substr(0, slash));
    if (!parent) {
        return std::nullopt;
    }
    for (const TrashFolder& folder : trashFolders()) {
        const auto files = realPath(folder.files);
        if (files && (*parent == *files || isInside(*parent, *files))) {
            return folder;
        }
    }
    return std::nullopt;
}

void removeTrashInfo(const std::string& location) {
    const std::size_t slash = location.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return;
    }
    const std::string name = location.substr(slash + 1);
    const auto parent = realPath(location.substr(0, slash));
    if (name.empty() || name == "." || name == ".." || !parent) {
        return;
    }
    for (const TrashFolder& folder : trashFolders()) {
        const auto files = realPath(folder.files);
        if (files && *files == *parent) {
            ::unlink((folder.info + "/" + name + ".trashinfo").c_str());
            return;
        }
    }
}

} // namespace ferrow::platform

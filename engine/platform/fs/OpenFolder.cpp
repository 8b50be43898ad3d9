/*
 * Opens folders as descriptors by path, as the parent of a named item, or step by step below a
 * base folder without following links. openParent and openParentBelow build on openFolder, and
 * openParentBelow also on openSubfolder. On failure each hands back an empty UniqueFd and says why
 * in the error out-parameter.
 */
#include "platform/fs/OpenFolder.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow::platform {
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::error_code lastError() {
    return {errno, std::system_category()};
}

// The components of `path` between its "/" separators, empty ones included.
std::vector<std::string> componentsOf(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        // With no further "/", end is npos and serves as the length, taking the rest of the path;
        // "/a//b" thus yields "", "a", "", "b".
        parts.emplace_back(path.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != "..";
}

} // namespace

UniqueFd openFolder(const std::string& path, std::error_code& error) {
    error.clear();
    if (path.empty()) {
        error = {ENOENT, std::system_category()};
        return {};
    }
    // A path under PATH_MAX is opened in one call; open would refuse a longer one as too long.
    if (path.size() < PATH_MAX) {
        UniqueFd folder(::open(path.c_str(), folderFlags));
        if (!folder) {
            error = lastError();
        }
        return folder;
    }
    // Too long for one call: one folder at a time, each relative to the one before.
    UniqueFd folder(::open(path.front() == '/' ? "/" : ".", folderFlags));
    if (!folder) {
        error = lastError();
        return {};
    }
    for (const std::string& part : componentsOf(path)) {
        if (part.empty()) {
            continue;
        }
        UniqueFd next(::openat(folder.get(), part.c_str(), folderFlags));
        if (!next) {
            error = lastError();
            return {};
        }
        folder = std::move(next);
    }
    return folder;
}

UniqueFd openParent(const std::string& path, std::string& name, std::error_code& error) {
    const std::size_t slash = path.rfind('/');
    // For "/a/b" the name is "b" and the parent "/a"; for "/b" the slash is at 0, so the parent is
    // "/"; for "b" it is the current folder.
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!isPlainName(name)) {
        error = {EINVAL, std::system_category()};
        return {};
    }
    if (slash == std::string::npos) {
        return openFolder(".", error);
    }
    return openFolder(slash == 0 ? std::string("/") : path.substr(0, slash), error);
}

UniqueFd openSubfolder(int folder, const std::string& name, std::error_code& error) {
    error.clear();
    UniqueFd opened(::openat(folder, name.c_str(), folderFlags | O_NOFOLLOW));
    if (opened) {
        return opened;
    }
    error = lastError();
    // A link opened as a folder without following it is refused as "not a folder"; say it is a
    // link.
    struct stat info {};
    // fstatat is only asked after ENOTDIR, and if it fails, ENOTDIR stands.
    if (error == std::errc::not_a_directory &&
        ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        error = {ELOOP, std::system_category()};
    }
    return {};
}

UniqueFd openParentBelow(const std::string& base, const std::string& path, std::error_code& error) {
    error.clear();
    // "/" becomes an empty prefix, so the test is prefix, "/", then at least one more character:
    // base "/srv", path "/srv/a/b" passes and gives parts "a", "b".
    const std::string prefix = base == "/" ? std::string() : base;
    const bool inside = !base.empty() && base.front() == '/' &&
                        (base == "/" || base.back() != '/') && path.size() > prefix.size() + 1 &&
                        path.starts_with(prefix) && path[prefix.size()] == '/';
    if (!inside) {
        error = {EINVAL, std::system_category()};
        return {};
    }
    const std::vector<std::string> parts =
        componentsOf(std::string_view(path).substr(prefix.size() + 1));
    for (const std::string& part : parts) {
        if (!isPlainName(part)) {
            error = {EINVAL, std::system_category()};
            return {};
        }
    }
    UniqueFd folder = openFolder(base, error);
    // The last part is the item itself and is not opened. A failure empties folder, which ends the
    // loop with its error set.
    for (std::size_t i = 0; folder && i + 1 < parts.size(); ++i) {
        folder = openSubfolder(folder.get(), parts[i], error);
    }
    return folder;
}

} // namespace ferrow::platform

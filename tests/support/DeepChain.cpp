/*
 * Builds and removes folder trees too deep for one path to name. Every step opens the next folder
 * relative to the descriptor of the current one and then closes the current one, so at most two
 * folders are open at a time and no call is handed a full path. The chain's destructor, and its
 * constructor when it fails partway, both leave the work of removal to removeDeepTree.
 */
#include "support/DeepChain.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::testsupport {
namespace {

// O_NOFOLLOW keeps any step from entering a symbolic link in place of a folder.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::runtime_error failure(const std::string& what) {
    // errno is read here, so this must be called before any other call that could change it.
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// The first subfolder left in the open folder once its other items are removed; empty when none.
std::string removeItemsBesideFolders(int folder) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // listed and the caller's `folder` stays open.
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return {};
    }
    std::string subfolder;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        // The type is checked without following links, so a link to a folder is unlinked like a
        // file. With several subfolders the last one read is returned; the caller lists again for
        // the others.
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode)) {
            subfolder = name;
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
    ::closedir(entries);
    return subfolder;
}

} // namespace

DeepChain::DeepChain(std::string top, int levels, std::string name)
    : top_(std::move(top)), name_(std::move(name)), levels_(levels) {
    if (::mkdir(top_.c_str(), 0755) != 0) {
        throw failure("cannot make " + top_);
    }
    // Each level is made and opened relative to its parent, and the parent is closed at once; a
    // failed step leaves `folder` at -1, which ends the loop.
    int folder = ::open(top_.c_str(), folderFlags);
    for (int level = 0; folder >= 0 && level < levels_; ++level) {
        const int next = ::mkdirat(folder, name_.c_str(), 0755) == 0
                             ? ::openat(folder, name_.c_str(), folderFlags)
                             : -1;
        ::close(folder);
        folder = next;
    }
    if (folder < 0) {
        // The error text is built before removeDeepTree runs, because removal changes errno.
        const std::runtime_error error = failure("cannot make the chain below " + top_);
        removeDeepTree(top_);
        throw error;
    }
    ::close(folder);
}

DeepChain::~DeepChain() {
    removeDeepTree(top_);
}

std::string DeepChain::pathAt(int level) const {
    std::string path = top_;
    // For level 3 and name "d" this gives "<top>/d/d/d"; level 0 gives the top itself.
    for (int i = 0; i < level; ++i) {
        path += '/';
        path += name_;
    }
    return path;
}

int DeepChain::open(int level) const {
    // Opening needs read and search permission on each folder on the way, so once setMode takes
    // those from a level, that level and everything below it can no longer be reached here.
    int folder = ::open(top_.c_str(), folderFlags);
    for (int i = 0; folder >= 0 && i < level; ++i) {
        const int next = ::openat(folder, name_.c_str(), folderFlags);
        ::close(folder);
        folder = next;
    }
    if (folder < 0) {
        throw failure("cannot open level " + std::to_string(level) + " below " + top_);
    }
    return folder;
}

std::int64_t DeepChain::put(int level, const std::string& name, std::string_view contents) const {
    const int folder = open(level);
    // O_EXCL makes put fail rather than overwrite when the name already exists.
    const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ::close(folder);
    struct stat info {};
    const bool written =
        file >= 0 &&
        ::write(file, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) &&
        ::fstat(file, &info) == 0;
    if (file >= 0) {
        ::close(file);
    }
    if (!written) {
        throw failure("cannot write " + name + " at level " + std::to_string(level));
    }
    // The allocated size, not the length: st_blocks counts 512-byte units.
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

void DeepChain::setMode(int level, unsigned mode) const {
    const int folder = open(level);
    const int result = ::fchmod(folder, mode);
    ::close(folder);
    if (result != 0) {
        throw failure("cannot change level " + std::to_string(level) + " below " + top_);
    }
}

void removeDeepTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    ::chmod(path.c_str(), 0700);
    int folder = ::open(path.c_str(), folderFlags);
    // The names from the top down to the open folder.
    std::vector<std::string> names;
    // Depth first: each pass removes the open folder's non-folders, goes down into a subfolder if
    // one is left, and otherwise climbs to the parent and removes the emptied child by the last
    // name in `names`. For top/d/d, `names` grows to [d, d] and shrinks as each d goes, until the
    // top holds nothing and the loop ends.
    while (folder >= 0) {
        const std::string subfolder = removeItemsBesideFolders(folder);
        if (!subfolder.empty()) {
            ::fchmodat(folder, subfolder.c_str(), 0700, 0);
            const int next = ::openat(folder, subfolder.c_str(), folderFlags);
            if (next >= 0) {
                ::close(folder);
                folder = next;
                names.push_back(subfolder);
                continue;
            }
            // Cannot be entered: removed if empty, otherwise left as it is.
            ::unlinkat(folder, subfolder.c_str(), AT_REMOVEDIR);
            if (::fstatat(folder, subfolder.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
                break;
            }
            continue;
        }
        // Back at the top with no subfolder left: the top itself is removed after the loop.
        if (names.empty()) {
            break;
        }
        // The parent is opened through ".." before the child is closed, which keeps no more than
        // two folders open.
        const int parent = ::openat(folder, "..", folderFlags);
        ::close(folder);
        folder = parent;
        // A folder that stays (something in it could not go) ends the removal there.
        if (folder < 0 || ::unlinkat(folder, names.back().c_str(), AT_REMOVEDIR) != 0) {
            break;
        }
        names.pop_back();
    }
    // After a break something is left inside, so the final rmdir fails quietly and the top stays.
    if (folder >= 0) {
        ::close(folder);
    }
    ::rmdir(path.c_str());
}

} // namespace ferrow::testsupport

/*
 * Removes, renames and writes files with POSIX calls, reporting each failure as a std::error_code
 * built from errno instead of throwing. removeItem opens the item's parent folder and hands the
 * name to removeEntry, which recurses through clearFolder on open folder descriptors, never
 * following a link and stopping at another file system's device. renameNoReplace refuses to
 * overwrite, and when the kernel or file system lacks RENAME_NOREPLACE it falls back to link and
 * unlink, or to a check and rename for folders. writeFileAtomically writes a hidden temporary
 * beside the target, syncs it, then renames it over the target.
 */
#include "platform/trash/FileOps.h"

#include "platform/fs/FolderListing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

std::error_code lastError() {
    return {errno, std::system_category()};
}

// Removes what is inside the open folder `folder` (not the folder itself). `device` keeps the
// walk on one file system.
[[nodiscard]] std::error_code clearFolder(int folder, dev_t device);

// Removes the entry `name` of the open folder `parent`.
[[nodiscard]] std::error_code removeEntry(int parent, const char* name, dev_t device) {
    struct stat info {};
    // A name already gone counts as removed, so an entry removed by someone else meanwhile is no
    // error.
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::error_code() : lastError();
    }
    if (!S_ISDIR(info.st_mode)) {
        // Files, links and other non-folders are unlinked directly; a link is removed itself,
        // never its target.
        if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) {
            return {};
        }
        return lastError();
    }
    // `device` is the top item's device from removeItem, so every folder below is compared to the
    // file system where the removal began.
    if (info.st_dev != device) {
        // A file system mounted inside the item: leave it alone.
        return {EXDEV, std::system_category()};
    }
    // A folder of ours that cannot be listed or changed is opened up before it is emptied.
    if (info.st_uid == ::geteuid() && (info.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmodat(parent, name, (info.st_mode & 07777) | S_IRWXU, 0);
    }
    // O_NOFOLLOW refuses a link put in the folder's place since the fstatat above.
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::error_code first;
    if (folder < 0) {
        first = lastError();
    } else {
        first = clearFolder(folder, device);
        ::close(folder);
    }
    // The folder is removed even when emptying it failed; if entries remain this fails, and the
    // emptying error is reported in preference to the rmdir one.
    if (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT) {
        return {};
    }
    return first ? first : lastError();
}

std::error_code clearFolder(int folder, dev_t device) {
    // A listing error is kept, but the names that were listed are still removed; later errors
    // never replace the first.
    const FolderListing listing = listFolder(folder);
    std::error_code first = listing.error;
    for (const std::string& name : listing.names) {
        const std::error_code error = removeEntry(folder, name.c_str(), device);
        if (error && !first) {
            first = error;
        }
    }
    return first;
}

// For example, "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::error_code renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // EINVAL and ENOSYS mean the flag is unsupported by the file system or the kernel; any other
    // error is final.
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // The file system cannot refuse to replace: make sure nothing is replaced all the same.
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0) {
        return lastError();
    }
    if (!S_ISDIR(source.st_mode)) {
        // link() never replaces an existing name.
        if (::link(from.c_str(), to.c_str()) != 0) {
            return lastError();
        }
        // After link the item has both names; if the old name cannot be removed, the new one is
        // removed, so the item is left only where it was.
        if (::unlink(from.c_str()) != 0) {
            const std::error_code error = lastError();
            ::unlink(to.c_str());
            return error;
        }
        return {};
    }
    // A folder can only replace an empty folder; refuse when anything is there now.
    struct stat target {};
    // Any existing entry, even a link or an empty folder, makes this fail with EEXIST.
    if (::lstat(to.c_str(), &target) == 0) {
        return {EEXIST, std::system_category()};
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    return {};
}

std::error_code removeItem(const std::string& path) {
    const std::string parent = parentOf(path);
    const std::size_t slash = path.rfind('/');
    // For example, "/tmp/x" gives parent "/tmp" and name "x"; a trailing slash leaves the name
    // empty, which is refused.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return {EINVAL, std::system_category()};
    }
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return lastError();
    }
    struct stat info {};
    std::error_code error;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        error = lastError();
    } else {
        // The item's own device becomes the limit for the walk beneath it.
        error = removeEntry(folder, name.c_str(), info.st_dev);
    }
    ::close(folder);
    return error;
}

// Retries on EINTR and continues after short writes until every byte is written.
std::error_code writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        written += static_cast<std::size_t>(count);
    }
    return {};
}

std::error_code writeFileAtomically(const std::string& path, const std::string& contents) {
    // For example, "/d/f" gives "/d/.f.XXXXXX"; keeping the temporary in the same folder keeps the
    // final rename on one file system.
    std::string temporary = parentOf(path) + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return lastError();
    }
    std::error_code error = writeAll(descriptor, contents);
    // The contents are synced before the rename, so the name never points at data not yet on disk.
    if (!error && ::fsync(descriptor) != 0) {
        error = lastError();
    }
    if (::close(descriptor) != 0 && !error) {
        error = lastError();
    }
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = lastError();
    }
    // On any failure the temporary is removed; the target is only replaced by a successful rename.
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

// Missing ancestors are created first, recursively, each with `mode`.
std::error_code makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return {ENOENT, std::system_category()};
    }
    struct stat info {};
    // stat follows links, so a link to a folder counts as an existing folder.
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? std::error_code()
                                     : std::error_code(ENOTDIR, std::system_category());
    }
    const std::string parent = parentOf(path);
    if (parent != path && parent != "/" && parent != ".") {
        if (const std::error_code error = makeFolders(parent, mode)) {
            return error;
        }
    }
    // EEXIST is accepted because the folder may have been made by another process after the stat
    // above.
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) {
        return {};
    }
    return lastError();
}

} // namespace ferrow::platform

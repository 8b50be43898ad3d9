/*
 * File operations on paths: renaming that never replaces an existing name, recursive removal,
 * complete writes, replacing a file's contents through one rename, and making a folder with its
 * parents. Removal first resolves the item's folder to a descriptor, then hands the name to
 * walkItem with a Remover, whose callbacks unlink each item and then each folder once it has been
 * left. Errors come back as std::error_code values built from errno, with an empty code for
 * success.
 */
#include "platform/fs/FileOps.h"

#include "platform/fs/ItemWalk.h"
#include "platform/fs/OpenFolder.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

std::error_code lastError() {
    return {errno, std::system_category()};
}

// Deletes what a walk meets: everything but folders on the way in, folders on the way out.
class Remover final : public ItemVisitor {
public:
    std::error_code item(int folder, const std::string& name, const struct stat&) override {
        // A name that is already gone counts as removed, so an item that vanishes during the walk
        // is no failure.
        if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) {
            return {};
        }
        return lastError();
    }
    std::error_code otherDevice(int, const std::string&, const struct stat&) override {
        // A file system mounted inside the item: leave it alone.
        return {EXDEV, std::system_category()};
    }
    void entering(int folder, const std::string& name, const struct stat& info) override {
        // A folder of ours that cannot be listed or changed is opened up before it is emptied
        // (the administrator needs no opening up).
        const uid_t user = ::geteuid();
        // Only the owner bits are added and the others are kept, so a folder of mode 0500 is set
        // to 0700.
        if (user != 0 && info.st_uid == user && (info.st_mode & S_IRWXU) != S_IRWXU) {
            // A folder that cannot be opened up is reported by its removal, like any other.
            [[maybe_unused]] const int opened = ::fchmodat(
                folder, name.c_str(), (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
        }
    }
    std::error_code left(int folder, const std::string& name, std::error_code inside) override {
        if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            return {};
        }
        // When the folder is not empty because something inside it could not be removed, that
        // inner error is reported instead of the folder's own.
        return inside ? inside : lastError();
    }
};

[[nodiscard]] std::error_code removeFrom(int folder, const std::string& name) {
    Remover remover;
    return walkItem(folder, name, remover);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "file" gives ".", "/file" gives "/", and "a/b/c" gives "a/b".
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::error_code renameNoReplace(const std::string& from, const std::string& to) {
    return renameNoReplace(AT_FDCWD, from, to);
}

std::error_code renameNoReplace(int fromFolder, const std::string& from, const std::string& to) {
    if (::renameat2(fromFolder, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // EINVAL and ENOSYS mean the flag or the call is not supported here; any other error is real
    // and is returned.
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // The file system cannot refuse to replace: make sure nothing is replaced all the same.
    struct stat source {};
    if (::fstatat(fromFolder, from.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    if (!S_ISDIR(source.st_mode)) {
        // link() never replaces an existing name.
        if (::linkat(fromFolder, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) {
            return lastError();
        }
        // With the new name in place, removing the old one completes the move; if that fails, the
        // new name is unlinked so the item is left under its old name only.
        if (::unlinkat(fromFolder, from.c_str(), 0) != 0) {
            const std::error_code error = lastError();
            ::unlink(to.c_str());
            return error;
        }
        return {};
    }
    // A folder can only replace an empty folder; refuse when anything is there now.
    struct stat target {};
    // Anything at the target, including an empty folder or a dangling link, makes the move refuse
    // with EEXIST.
    if (::lstat(to.c_str(), &target) == 0) {
        return {EEXIST, std::system_category()};
    }
    if (::renameat(fromFolder, from.c_str(), AT_FDCWD, to.c_str()) != 0) {
        return lastError();
    }
    return {};
}

std::error_code removeItem(const std::string& path) {
    std::string name;
    std::error_code error;
    const UniqueFd folder = openParent(path, name, error);
    if (!folder) {
        return error;
    }
    return removeFrom(folder.get(), name);
}

std::error_code removeItemBelow(const std::string& base, const std::string& path) {
    std::error_code error;
    const UniqueFd folder = openParentBelow(base, path, error);
    if (!folder) {
        return error;
    }
    // The item's name is what follows the last slash; a path without a slash is used whole, since
    // npos + 1 is zero.
    return removeFrom(folder.get(), path.substr(path.rfind('/') + 1));
}

std::error_code writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take less than asked, so the loop carries on from where it stopped and retries
        // after a signal.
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

std::error_code writeFileAtomically(const std::string& path, const std::string& contents,
                                    unsigned mode) {
    // The temporary file sits in the target's folder so the rename stays on one file system:
    // "/a/b.txt" gives "/a/.b.txt.XXXXXX" and "b.txt" gives "./.b.txt.XXXXXX", with the Xs filled
    // in by mkostemp.
    std::string temporary = parentOf(path) + "/." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return lastError();
    }
    std::error_code error;
    // mkostemp creates the file with mode 0600, so the wanted mode is set before anything is
    // written.
    if (::fchmod(descriptor, static_cast<mode_t>(mode)) != 0) {
        error = lastError();
    }
    if (!error) {
        error = writeAll(descriptor, contents);
    }
    // The contents are flushed to disk before the rename, so the name never points at a file whose
    // data is not yet written.
    if (!error && ::fsync(descriptor) != 0) {
        error = lastError();
    }
    if (::close(descriptor) != 0 && !error) {
        error = lastError();
    }
    // The rename is skipped after any earlier error, and on any error the temporary is unlinked,
    // leaving the old file as it was.
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = lastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

std::error_code makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return {ENOENT, std::system_category()};
    }
    struct stat info {};
    // stat follows links, so a link to a folder counts as an existing folder, and a file in the
    // way gives ENOTDIR.
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? std::error_code()
                                     : std::error_code(ENOTDIR, std::system_category());
    }
    const std::string parent = parentOf(path);
    // Parents are made first and the deepest folder last; the recursion stops at "/" and, for
    // relative paths, at ".".
    if (parent != path && parent != "/" && parent != ".") {
        if (const std::error_code error = makeFolders(parent, mode)) {
            return error;
        }
    }
    // EEXIST is accepted because the folder may have been made in the meantime, after the stat.
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) {
        return {};
    }
    return lastError();
}

} // namespace ferrow::platform

/*
 * Lists a folder through raw getdents64 records and reads each entry's status with statx relative
 * to the folder's descriptor, never following a link. visitFolder hands items out one at a time;
 * listFolder builds on it to pack every name, NUL-terminated, into one string with offsets into
 * it, and reports progress in batches. Folders are opened by descriptor without following a final
 * link; a path longer than PATH_MAX is opened one component at a time. FolderFd ties a kept
 * descriptor to a shared open count.
 */
#include "host/walker/FolderReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ferrow::walker {
namespace {

// Only the fields statusAt copies are asked for.
constexpr unsigned statusMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_BLOCKS |
                                STATX_SIZE | STATX_MTIME | STATX_ATIME;

// Offsets inside one record of getdents64 (struct linux_dirent64).
constexpr std::size_t recordLengthOffset = 16;
// The name follows an 8-byte inode, an 8-byte offset, a 2-byte record length and a 1-byte type:
// 8+8+2+1 = 19.
constexpr std::size_t recordNameOffset = 19;

// Reads at most three bytes, which is safe because every name is NUL-terminated.
bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

bool statusAt(int folderFd, const char* name, ItemStatus& status) {
    struct statx info {};
    // On failure errno is left as statx set it, and visitFolder reads it to tell refused access
    // from other errors.
    if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statusMask, &info) != 0) {
        return false;
    }
    status.mode = info.stx_mode;
    status.links = info.stx_nlink;
    // Major and minor are recombined so the device compares with those from other stat-style
    // calls.
    status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    status.inode = info.stx_ino;
    status.blocks = static_cast<std::int64_t>(info.stx_blocks);
    status.length = static_cast<std::int64_t>(info.stx_size);
    status.modified = info.stx_mtime.tv_sec;
    status.accessed = info.stx_atime.tv_sec;
    return true;
}

std::size_t FolderListing::footprint() const {
    // Capacity rather than size, so room reserved ahead also counts against the budget.
    return sizeof(FolderListing) + names.capacity() + items.capacity() * sizeof(ListedItem);
}

int openFolder(int parentFd, const char* name) {
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openFolderAtPath(const std::string& path) {
    if (path.size() < PATH_MAX) {
        return openFolder(AT_FDCWD, path.c_str());
    }
    // The leading part ends at the last "/" a path can reach; it is opened as any path is.
    std::size_t end = path.rfind('/', PATH_MAX - 1);
    // No "/" within the first PATH_MAX bytes, so no leading part can be named.
    if (end == std::string::npos) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // The leading part is opened without O_NOFOLLOW, so links inside it are followed. For example,
    // a 5000-byte path whose last reachable "/" is at byte 4000 opens bytes 0 to 3999 here.
    int fd =
        ::open(end == 0 ? "/" : path.substr(0, end).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && end < path.size()) {
        const std::size_t start = end + 1;
        end = std::min(path.find('/', start), path.size());
        // Empty components, from "//" or a trailing "/", are skipped.
        if (end == start) {
            continue;
        }
        const int next = openFolder(fd, path.substr(start, end - start).c_str());
        // close may overwrite errno, so openat's error is kept for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    return fd;
}

FolderFd::FolderFd(int fd, std::atomic<int>& openCount) : fd_(fd), openCount_(openCount) {
    ++openCount_;
}

FolderFd::~FolderFd() {
    ::close(fd_);
    --openCount_;
}

int visitFolder(int folderFd, const ItemVisitor& visit) {
    int refused = 0;
    ItemStatus status;
    // 8-byte alignment matches the 8-byte fields at the start of each record.
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        // 0 marks the end of the folder and -1 an error.
        const long filled = ::syscall(SYS_getdents64, folderFd, buffer, sizeof buffer);
        // An error part-way ends the listing with what was read, as readdir does.
        if (filled <= 0) {
            return refused;
        }
        for (long offset = 0; offset < filled;) {
            const char* record = buffer + offset;
            unsigned short recordLength = 0;
            std::memcpy(&recordLength, record + recordLengthOffset, sizeof recordLength);
            // The record length is taken before any `continue`, so skipped entries still advance
            // the offset.
            offset += recordLength;
            const char* name = record + recordNameOffset;
            if (isDotOrDotDot(name)) {
                continue;
            }
            if (!statusAt(folderFd, name, status)) {
                // Only the last refusal is kept; items that vanish or fail otherwise are dropped
                // silently.
                if (errno == EACCES || errno == EPERM) {
                    refused = errno;
                }
                continue;
            }
            if (!visit(std::string_view(name, std::strlen(name)), status)) {
                return refused;
            }
        }
    }
}

void listFolder(int folderFd, FolderListing& listing, const std::atomic<bool>& abandon,
                std::int64_t folderLength, const ListedItems& listed) {
    listing.readable = true;
    if (abandon.load(std::memory_order_relaxed)) {
        return;
    }
    // A folder's length grows with its names (ext4, xfs and btrfs alike take a few tens of bytes
    // an entry): a guess of its items, never below a typical folder's nor above a huge one's.
    const auto expected =
        static_cast<std::size_t>(std::clamp<std::int64_t>(folderLength / 64, 32, 65'536));
    // For example, a length of 4096 expects 64 items and 1024 name bytes, while 0 gives the floor
    // of 32.
    listing.items.reserve(expected);
    listing.names.reserve(expected * 16);
    std::size_t untold = 0; // items taken since `listed` last heard
    const int refused = visitFolder(folderFd, [&](std::string_view name, const ItemStatus& status) {
        ListedItem item;
        item.status = status;
        item.nameOffset = static_cast<std::uint32_t>(listing.names.size());
        item.nameLength = static_cast<std::uint32_t>(name.size());
        // The +1 copies the NUL, which cName relies on.
        listing.names.append(name.data(), name.size() + 1);
        listing.items.push_back(std::move(item));
        if (listed && ++untold == listedBatch) {
            listed(untold);
            untold = 0;
        }
        // The item just taken stays in the listing even when abandon is seen here.
        return !abandon.load(std::memory_order_relaxed);
    });
    if (refused != 0) {
        listing.error = refused;
    }
    // Sends the remainder below a full batch, so the counts passed to `listed` add up to every
    // item taken.
    if (untold > 0 && listed) {
        listed(untold);
    }
}

} // namespace ferrow::walker

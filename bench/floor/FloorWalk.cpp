/*
 * Walks a directory tree on one device in parallel. It counts files and folders, sums allocated
 * bytes, and can collect regular files above a size. One mutex guards a shared stack of pending
 * folders. Each thread pops a folder, lists it without the lock using raw getdents64 and statx,
 * then pushes the subfolders it found back onto the stack. Each thread keeps its own totals and
 * merges them into the shared total under the lock when no folders are left. Files with several
 * links are held back until that merge, so each inode is added to the byte total only once.
 */
#include "FloorWalk.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace brimvale::bench {
namespace {

// Asking statx for these fields only leaves the kernel free to skip the rest of the status.
constexpr unsigned statusMask = STATX_TYPE | STATX_INO | STATX_NLINK | STATX_BLOCKS | STATX_SIZE;

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> pending; // folders to list
    // With `pending` empty, `busy == 0` means no thread can push more folders, which is the walk's
    // end condition.
    int busy = 0;                     // threads listing a folder
    // The root's device; folders on any other device are neither counted nor entered.
    dev_t device = 0;
    FloorWalkResult total;
    // Keyed by inode alone: only folders on the root's device are listed.
    std::unordered_set<std::uint64_t> linked; // inodes of files with several links, seen once
};

// Closes the folder on every return from listOne; a failed open leaves -1, which is not closed.
struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// A folder that cannot be opened (gone, unreadable, or a symbolic link under O_NOFOLLOW) is
// skipped without being counted.
void listOne(Shared& shared, const FloorWalkOptions& options, const std::string& folder,
             FloorWalkResult& mine, std::vector<std::string>& found,
             std::vector<std::pair<std::uint64_t, std::int64_t>>& linked) {
    const Closer dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0) {
        return;
    }
    ++mine.folders;
    // Aligned because linux_dirent64 records hold 64-bit fields and are read at fixed offsets.
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        // Returns 0 at the end and a negative value on error; both stop the listing and keep what
        // was already counted.
        const long filled = ::syscall(SYS_getdents64, dir.fd, buffer, sizeof buffer);
        if (filled <= 0) {
            return;
        }
        for (long offset = 0; offset < filled;) {
            const char* record = buffer + offset;
            unsigned short length = 0;
            // Each record has its length at byte 16 and its name at byte 19, nul-terminated.
            // memcpy avoids an unaligned read. The offset advances before any `continue`.
            std::memcpy(&length, record + 16, sizeof length);
            offset += length;
            const char* name = record + 19;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            // A hidden folder is skipped here too, so nothing below it is walked.
            if (options.skipHidden && name[0] == '.') {
                continue;
            }
            struct statx info {};
            // Read relative to the open folder without following links, so a symbolic link reports
            // its own status. An entry that vanished or fails is skipped.
            if (::statx(dir.fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statusMask, &info) !=
                0) {
                continue;
            }
            if (S_ISDIR(info.stx_mode)) {
                if (makedev(info.stx_dev_major, info.stx_dev_minor) == shared.device) {
                    found.push_back(folder + "/" + name);
                }
                continue;
            }
            // Everything that is not a folder counts as a file, symbolic links and sockets
            // included.
            ++mine.files;
            // stx_blocks is always in 512-byte units; 8 blocks give 4096 bytes.
            const auto allocated = static_cast<std::int64_t>(info.stx_blocks) * 512;
            if (info.stx_nlink > 1) {
                linked.emplace_back(info.stx_ino, allocated);
            } else {
                mine.allocatedBytes += allocated;
            }
            // The minimum is tested on allocated bytes, but the recorded length is the logical
            // size. A 256 MiB sparse file with a few blocks allocated is therefore no candidate.
            if (options.candidateMinimum >= 0 && S_ISREG(info.stx_mode) &&
                static_cast<std::int64_t>(info.stx_blocks) * 512 >= options.candidateMinimum) {
                mine.candidates.push_back(
                    {folder + "/" + name, static_cast<std::int64_t>(info.stx_size)});
            }
        }
    }
}

} // namespace

int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the affinity cannot be read, this falls back to hardware_concurrency, which may return 0.
    if (::sched_getaffinity(0, sizeof set, &set) != 0) {
        return static_cast<int>(std::thread::hardware_concurrency());
    }
    return CPU_COUNT(&set);
}

FloorWalkResult floorWalk(const std::string& root, const FloorWalkOptions& options) {
    Shared shared;
    struct stat rootInfo {};
    // lstat, so a root that is a symbolic link yields an empty result.
    if (::lstat(root.c_str(), &rootInfo) != 0 || !S_ISDIR(rootInfo.st_mode)) {
        return {};
    }
    shared.device = rootInfo.st_dev;
    shared.pending.push_back(root);
    const int threads = options.threads > 0 ? options.threads : usableProcessors();
    const auto work = [&] {
        FloorWalkResult mine;
        std::vector<std::string> found;
        std::vector<std::pair<std::uint64_t, std::int64_t>> linked; // inode, allocated bytes
        for (;;) {
            std::string folder;
            {
                std::unique_lock lock(shared.mutex);
                // Each thread that finishes a folder notifies all, so every waiter eventually sees
                // either new work or the end state.
                shared.changed.wait(lock,
                                    [&] { return !shared.pending.empty() || shared.busy == 0; });
                if (shared.pending.empty()) {
                    break;
                }
                // Popping from the back takes the newest folders first, which keeps `pending`
                // small.
                folder = std::move(shared.pending.back());
                shared.pending.pop_back();
                ++shared.busy;
            }
            listOne(shared, options, folder, mine, found, linked);
            // `busy` is lowered in the same critical section that publishes `found`. Waiters
            // therefore never see `busy == 0` while subfolders are still unpublished.
            std::lock_guard lock(shared.mutex);
            --shared.busy;
            for (std::string& path : found) {
                shared.pending.push_back(std::move(path));
            }
            found.clear();
            shared.changed.notify_all();
        }
        std::lock_guard lock(shared.mutex);
        shared.total.files += mine.files;
        shared.total.folders += mine.folders;
        shared.total.allocatedBytes += mine.allocatedBytes;
        for (FloorFile& file : mine.candidates) {
            shared.total.candidates.push_back(std::move(file));
        }
        // A file with several links counts once, whichever thread met it first.
        for (const auto& [inode, allocated] : linked) {
            if (shared.linked.insert(inode).second) {
                shared.total.allocatedBytes += allocated;
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread runs the last worker itself. A count of 0 or 1 walks
    // on the calling thread alone.
    for (int i = 1; i < threads; ++i) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return std::move(shared.total);
}

} // namespace brimvale::bench

#include "host/walker/FileWalker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/CheckedArithmetic.h"
#include "core/Dates.h"
#include "core/ParallelFor.h"
#include "host/walker/ReadAhead.h"
#include "host/walker/Storage.h"
#include "platform/Environment.h"
#include "platform/log/Log.h"
#include "platform/process/Processors.h"

namespace ferrow {
namespace {

using Clock = std::chrono::system_clock;
using walker::FolderListing;
using walker::ItemStatus;
using walker::ListedItem;

// Listings read ahead and not yet reached by the walk stay below this many bytes.
constexpr std::size_t readAheadBudget = 4u << 20;

void fill(FileWalker::Entry& entry, const ItemStatus& status, bool isFolder) {
    entry.allocatedSize = isFolder ? 0 : status.blocks * 512;
    entry.length = isFolder ? 0 : status.length;
    entry.modified = fromEpochSeconds(status.modified);
    entry.accessed = fromEpochSeconds(status.accessed);
    entry.mode = status.mode;
    entry.links = status.links;
    entry.device = status.device;
    entry.inode = status.inode;
}

// One folder the walk is inside.
struct Frame {
    std::unique_ptr<FolderListing> listing;
    std::size_t next = 0;         // the next item to visit
    std::size_t pathLength = 0;   // the folder's own path
    std::size_t prefixLength = 0; // what its items' names are appended to
    ItemStatus status;
    int level = 0;
};

// The walk: one pass in the order of a physical, one-device hierarchy walk without sorting (each
// folder's items in the order the file system lists them, folders before and after their
// contents), with folders read ahead by up to `workers` threads. The visitor runs on this thread.
void walkTree(const std::string& root, const FileWalker::Visitor& visitor, std::stop_token stop,
              int share, const FileWalker::FolderHint& readsAheadOf = {},
              const FileWalker::Reports& reports = {}) {
    using Kind = FileWalker::VisitKind;
    using Decision = FileWalker::Decision;
    if (root.empty()) {
        return;
    }
    ItemStatus rootStatus;
    if (!walker::statusAt(AT_FDCWD, root.c_str(), rootStatus)) {
        return;
    }
    FileWalker::Entry entry;
    entry.path = root;
    const bool rootIsFolder = S_ISDIR(rootStatus.mode);
    fill(entry, rootStatus, rootIsFolder);
    Decision decision = Decision::proceed;
    // Calls the visitor; false when the walk must end.
    auto emit = [&](Kind kind) {
        decision = visitor(FileWalker::Visit{kind, entry});
        return decision != Decision::stop && !stop.stop_requested();
    };
    if (!rootIsFolder) {
        emit(Kind::file);
        return;
    }
    if (!emit(Kind::directoryPre)) {
        return;
    }
    if (decision == Decision::skipChildren) {
        emit(Kind::directoryPost);
        return;
    }

    // Threads reading ahead for this walk, told by the storage the root lies on.
    const std::string& sysRoot = platform::Environment::current()->sysRoot;
    const walker::ReaderPlan plan = walker::readerPlan(
        walker::storageOf(root, rootStatus.device, sysRoot), platform::availableProcessors(), share,
        walker::queueDepthOf(rootStatus.device, sysRoot));
    if (platform::log::debugOn(platform::log::Area::walker)) {
        platform::log::debug(
            platform::log::Area::walker,
            "Walking " + root + " with " + std::to_string(plan.readers) + " readers ahead" +
                (plan.watchDisk
                     ? ", " + std::to_string(plan.waitingReaders) + " once reads wait on the disk"
                     : std::string()));
    }
    const auto readAhead = std::make_shared<walker::ReadAhead>(
        rootStatus.device, plan, readAheadBudget, stop, readsAheadOf, reports.listed);
    std::vector<Frame> frames;
    // Ends the read-ahead when the walk ends, however it ends, then lets go of what was read
    // ahead and never visited.
    const struct Finish {
        walker::ReadAhead& readAhead;
        std::vector<Frame>& frames;
        ~Finish() {
            readAhead.finish();
            for (Frame& frame : frames) {
                readAhead.release(*frame.listing);
            }
        }
    } finish{*readAhead, frames};
    // Enters the folder the entry names; false when it has nothing to visit inside.
    auto enter = [&](const std::shared_ptr<walker::FolderJob>& job, const ItemStatus& status,
                     std::size_t prefixLength) {
        auto listing = readAhead->take(job);
        if (listing->error != 0) {
            if (platform::log::debugOn(platform::log::Area::walker)) {
                platform::log::debug(platform::log::Area::walker,
                                     "Cannot read the folder " + entry.path + ": " +
                                         std::generic_category().message(listing->error));
            }
            if (reports.unreadable) {
                reports.unreadable(entry, listing->error);
            }
        }
        if (!listing->readable) {
            return false; // announced, never closed: an unreadable folder has no post-order visit
        }
        frames.push_back(
            {std::move(listing), 0, entry.path.size(), prefixLength, status, entry.level});
        return true;
    };
    {
        const auto rootJob = readAhead->rootJob(root, rootStatus);
        if (!enter(rootJob, rootStatus, rootJob->prefixLength)) {
            return;
        }
    }
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next == frame.listing->items.size()) {
            entry.path.resize(frame.pathLength);
            entry.level = frame.level;
            fill(entry, frame.status, true);
            frames.pop_back();
            if (!emit(Kind::directoryPost)) {
                return;
            }
            continue;
        }
        const ListedItem& item = frame.listing->items[frame.next++];
        if (item.kind == ListedItem::Kind::passedOver) {
            continue;
        }
        entry.path.resize(frame.prefixLength);
        entry.path += '/';
        entry.path.append(frame.listing->name(item));
        entry.level = frame.level + 1;
        if (item.kind == ListedItem::Kind::file) {
            fill(entry, item.status, false);
            if (!emit(Kind::file)) {
                return;
            }
            continue;
        }
        fill(entry, item.status, true);
        if (!emit(Kind::directoryPre)) {
            return;
        }
        if (decision == Decision::skipChildren || item.kind == ListedItem::Kind::otherDevice) {
            if (item.job != nullptr) {
                readAhead->abandon(item.job);
            }
            if (!emit(Kind::directoryPost)) {
                return;
            }
            continue;
        }
        const auto job = item.job;
        const ItemStatus status = item.status;
        enter(job, status, entry.path.size());
    }
}

std::int64_t totalSize(const std::string& root, std::stop_token stop, int share) {
    std::int64_t total = 0;
    walkTree(
        root,
        [&](const FileWalker::Visit& visit) {
            if (visit.kind == FileWalker::VisitKind::file) {
                addChecked(total, visit.entry.allocatedSize, "FileWalker");
            }
            return FileWalker::Decision::proceed;
        },
        stop, share);
    return total;
}

} // namespace

void FileWalker::walk(const std::string& root, const Visitor& visitor, std::stop_token stop) {
    walkTree(root, visitor, stop, 1);
}

void FileWalker::walkHinted(const std::string& root, const Visitor& visitor,
                            const FolderHint& readsAheadOf, std::stop_token stop,
                            const Reports& reports) {
    walkTree(root, visitor, stop, 1, readsAheadOf, reports);
}

std::int64_t FileWalker::allocatedSize(const std::string& root, std::stop_token stop) {
    return totalSize(root, stop, 1);
}

std::map<std::string, std::int64_t> FileWalker::sizes(const std::vector<std::string>& roots,
                                                      int maxConcurrent, std::stop_token stop) {
    if (maxConcurrent < 0) {
        std::fputs("FileWalker::sizes: negative concurrency limit\n", stderr);
        std::abort();
    }
    std::map<std::string, std::int64_t> result;
    if (maxConcurrent == 0) {
        return result;
    }
    // The walks share the processors instead of each starting a full set of readers.
    std::mutex resultMutex;
    // Every root gets its entry, a stopped walk's partial size included: `stop` is the walks'.
    parallelFor(roots.size(), static_cast<std::size_t>(maxConcurrent), std::stop_token(),
                [&](std::size_t index) {
                    const std::int64_t size = totalSize(roots[index], stop, maxConcurrent);
                    std::lock_guard lock(resultMutex);
                    result[roots[index]] = size;
                });
    return result;
}

std::optional<Clock::time_point> FileWalker::modificationDate(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return fromEpochSeconds(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

} // namespace ferrow

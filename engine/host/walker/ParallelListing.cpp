#include "host/walker/ParallelListing.h"

#include "platform/fs/UniqueFd.h"
#include "platform/process/OpenFiles.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

namespace ferrow::walker {
namespace {

// Readers take numbers for the files they count from the shared count this many at a time, so
// that they do not contend for it on every file.
constexpr std::int64_t fileNumbersTaken = 64;

// The file numbers one reader has taken and not yet given out.
struct FileNumbers {
    std::int64_t next = 0;
    std::int64_t end = 0;
};

// Folders kept open by every map of the process together for opening a subfolder whose path is
// too long to be named: an eighth of the process's descriptors at most. Past that, such a folder
// is opened one folder at a time from the top.
std::atomic<int> deepParentsKept{0};

int deepParentLimit() {
    return static_cast<int>(std::min<std::size_t>(256, platform::openFileLimit() / 8));
}

// Opens a folder for listing: by its path, or, when that is too long to be named, relative to its
// parent, which is let go then.
int openRecord(FolderRecord& folder) {
    if (folder.path.size() < PATH_MAX) {
        return openFolder(AT_FDCWD, folder.path.c_str());
    }
    const std::shared_ptr<FolderFd> parent = std::move(folder.parentFd);
    if (parent == nullptr) {
        return openFolderAtPath(folder.path);
    }
    const std::size_t slash = folder.path.rfind('/');
    return openFolder(parent->get(), folder.path.c_str() + slash + 1);
}

// A subfolder closing a cycle: the same folder as one of those above it.
bool closesCycle(const FolderRecord& folder, dev_t device, ino_t inode) {
    for (const FolderRecord* above = &folder; above != nullptr; above = above->parent) {
        if (above->device == device && above->inode == inode) {
            return true;
        }
    }
    return false;
}

class Lister {
public:
    Lister(const std::string& root, const ListingOptions& options, const ProgressHandler& progress,
           std::stop_token stop)
        : options_(options), progress_(progress), stop_(std::move(stop)),
          // Items below a root given with a trailing "/" are named with one "/" only.
          rootPrefix_(!root.empty() && root.back() == '/' ? root.size() - 1 : root.size()),
          rootText_(root.substr(0, rootPrefix_)) {}

    void run(FolderRecord& root) {
        // A stop asked for while every reader waits for work changes nothing they would notice:
        // the waits are woken for it.
        const std::stop_callback wake(stop_, [this] {
            const std::lock_guard guard(mutex_);
            state_.notify_all();
            work_.notify_all();
        });
        std::unique_lock lock(mutex_);
        pending_.push_back(&root);
        startReader();
        // The calling thread hands progress out until no reader has anything left to read.
        for (;;) {
            state_.wait(lock, [&] {
                return report_.has_value() || listedUntold_ ||
                       (active_ == 0 && (pending_.empty() || stop_.stop_requested()));
            });
            if (listedUntold_) {
                listedUntold_ = false;
                const std::int64_t items = items_;
                lock.unlock();
                options_.listed(items);
                lock.lock();
                continue;
            }
            if (!report_) {
                break;
            }
            const std::string message = std::move(*report_);
            report_.reset();
            lock.unlock();
            if (progress_) {
                progress_(ScanProgress{std::nullopt, message});
            }
            lock.lock();
            ++delivered_;
            state_.notify_all();
        }
        done_ = true;
        work_.notify_all();
        state_.notify_all();
        lock.unlock();
        readers_.clear(); // joins them
        if (options_.listed) {
            options_.listed(items_);
        }
    }

private:
    // With the lock held: one more reader while folders wait and no reader is idle.
    void startReader() {
        if (idle_ < pending_.size() && static_cast<int>(readers_.size()) < options_.readers) {
            try {
                readers_.emplace_back([this] { read(); });
                ++idle_;
            } catch (const std::system_error&) {
                // No more threads: those running read the rest.
            }
        }
    }

    void read() {
        FileNumbers numbers;
        std::vector<FolderRecord*> found;
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock,
                       [&] { return done_ || (!pending_.empty() && !stop_.stop_requested()); });
            if (done_) {
                return;
            }
            FolderRecord* folder = pending_.back();
            pending_.pop_back();
            --idle_;
            ++active_;
            lock.unlock();
            found.clear();
            const std::uint32_t listed = list(*folder, numbers, found);
            // The subfolders to enter are counted before any reader can take them.
            folder->unfinished.fetch_add(static_cast<std::uint32_t>(found.size()),
                                         std::memory_order_relaxed);
            if (folder->state != FolderRecord::State::partial) {
                finish(folder);
            }
            lock.lock();
            addListed(listed);
            --active_;
            ++idle_;
            // As many readers woken as there are folders for them, never the whole crowd.
            for (FolderRecord* record : found) {
                pending_.push_back(record);
                startReader();
            }
            for (std::size_t woken = 0; woken < std::min(found.size(), idle_); ++woken) {
                work_.notify_one();
            }
            if (active_ == 0) {
                state_.notify_all();
            }
        }
    }

    // One reading below `folder`, or its own, has finished. A folder whose readings have all
    // finished is read whole: it is told, and is one more finished reading of the folder above.
    void finish(FolderRecord* folder) {
        while (folder != nullptr &&
               folder->unfinished.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (!folder->linkedFiles.empty()) {
                folder->linkedBelow.store(true, std::memory_order_relaxed);
            }
            const bool linked = folder->linkedBelow.load(std::memory_order_relaxed);
            FolderRecord* above = folder->parent;
            if (options_.folderRead) {
                options_.folderRead(*folder);
            }
            if (above != nullptr && linked) {
                above->linkedBelow.store(true, std::memory_order_relaxed);
            }
            folder = above;
        }
    }

    // Lists the folder, taking each item into its record as it is listed. Answers the items
    // listed and not yet added to the shared count.
    std::uint32_t list(FolderRecord& folder, FileNumbers& numbers,
                       std::vector<FolderRecord*>& found) {
        const platform::UniqueFd fd(openRecord(folder));
        if (!fd) {
            folder.error = errno;
            folder.state = FolderRecord::State::unreadable;
            return 0;
        }
        // Kept for the subfolders whose paths are too long to be named, when there are any.
        std::shared_ptr<FolderFd> keptForDeep;
        bool keepingTried = false;
        folder.state = FolderRecord::State::listed;
        const std::size_t prefix = folder.parent == nullptr ? rootPrefix_ : folder.path.size();
        std::uint32_t position = 0;
        std::uint32_t counted = 0; // items added to the shared count
        const int refused =
            visitFolder(fd.get(), [&](std::string_view name, const ItemStatus& status) {
                ++position;
                // A huge folder takes a while to list: what it has given so far is told as it
                // comes.
                if (position % listedBatch == 0) {
                    countListed(position - counted);
                    counted = position;
                    tellListed(folder, position);
                }
                const std::size_t pathLength = prefix + 1 + name.size();
                if (S_ISDIR(status.mode)) {
                    if (closesCycle(folder, status.device, status.inode)) {
                        return true;
                    }
                    auto record = std::make_unique<FolderRecord>();
                    record->path.reserve(pathLength);
                    record->path.append(folder.path, 0, prefix);
                    record->path += '/';
                    record->path.append(name);
                    record->parent = &folder;
                    record->device = status.device;
                    record->inode = status.inode;
                    if (status.device != folder.device ||
                        (options_.enters && !options_.enters(record->path, name))) {
                        record->state = FolderRecord::State::notEntered;
                    } else {
                        if (pathLength >= PATH_MAX && !keepingTried) {
                            keepingTried = true;
                            const int copy = deepParentsKept.load() < deepParentLimit()
                                                 ? ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0)
                                                 : -1;
                            if (copy >= 0) {
                                keptForDeep = std::make_shared<FolderFd>(copy, deepParentsKept);
                            }
                        }
                        if (pathLength >= PATH_MAX) {
                            record->parentFd = keptForDeep;
                        }
                        found.push_back(record.get());
                    }
                    folder.subfolders.push_back({position, std::move(record)});
                    return true;
                }
                if (!countFile(folder, numbers)) {
                    folder.state = FolderRecord::State::partial;
                    return false;
                }
                const std::int64_t size = status.blocks * 512;
                if (status.links > 1) {
                    folder.linkedFiles.push_back({position, std::string(name), status});
                    return true;
                }
                folder.singleLinkBytes += size;
                if (size >= options_.keepThreshold) {
                    folder.largeFiles.push_back({position, std::string(name), status});
                }
                return true;
            });
        if (refused != 0) {
            folder.error = refused;
        }
        return position - counted;
    }

    // Adds items listed to the shared count.
    void countListed(std::uint32_t items) {
        const std::lock_guard lock(mutex_);
        addListed(items);
    }

    // With the lock held: adds items listed to the shared count, and wakes the calling thread to
    // tell it when the count passes a multiple of `listedBatch`.
    void addListed(std::uint32_t items) {
        if (!options_.listed || items == 0) {
            return;
        }
        const std::int64_t before = items_;
        items_ += items;
        if (items_ / listedBatch != before / listedBatch && !listedUntold_) {
            listedUntold_ = true;
            state_.notify_all();
        }
    }

    // Tells how many items a folder still being listed has given, unless a report is already
    // waiting; never waits itself, so the listing goes on at once.
    void tellListed(const FolderRecord& folder, std::size_t items) {
        if (!progress_) {
            return;
        }
        const std::string below =
            folder.parent != nullptr ? folder.path.substr(rootText_.size()) : std::string();
        const QString counted = QLocale().toString(static_cast<qulonglong>(items));
        const std::lock_guard lock(mutex_);
        if (report_.has_value() || done_) {
            return;
        }
        report_ = counted.toStdString() + " items listed · " + below;
        ++queued_;
        state_.notify_all();
    }

    // Counts one more file of `folder` under the next of the reader's numbers (so a number told
    // is the files counted give or take a few dozen per reader); at a multiple of the report
    // interval, waits until the calling thread has reported it. False when the scan stops before
    // this file.
    bool countFile(const FolderRecord& folder, FileNumbers& numbers) {
        if (stop_.stop_requested()) {
            return false;
        }
        if (numbers.next == numbers.end) {
            numbers.next = files_.fetch_add(fileNumbersTaken, std::memory_order_relaxed);
            numbers.end = numbers.next + fileNumbersTaken;
        }
        const std::int64_t count = ++numbers.next;
        if (options_.progressEvery <= 0 || count % options_.progressEvery != 0) {
            return true;
        }
        const std::string below =
            folder.parent != nullptr ? folder.path.substr(rootText_.size()) : std::string();
        const QString counted = QLocale().toString(static_cast<qlonglong>(count));
        std::unique_lock lock(mutex_);
        state_.wait(lock, [&] { return !report_.has_value() || done_; });
        report_ = counted.toStdString() + " files · " + below;
        const std::uint64_t ticket = ++queued_;
        state_.notify_all();
        state_.wait(lock, [&] { return delivered_ >= ticket || done_; });
        // The file whose count was reported is the last one taken when the scan stops then.
        return true;
    }

    const ListingOptions& options_;
    const ProgressHandler& progress_;
    const std::stop_token stop_;
    const std::size_t rootPrefix_;
    const std::string rootText_;
    std::atomic<std::int64_t> files_{0};

    std::mutex mutex_;              // guards everything below
    std::condition_variable work_;  // readers wait here for folders
    std::condition_variable state_; // the calling thread and reports wait here
    std::vector<FolderRecord*> pending_;
    std::vector<std::jthread> readers_;
    std::size_t idle_ = 0;   // readers started and waiting for a folder
    std::size_t active_ = 0; // readers reading a folder
    std::optional<std::string> report_;
    std::int64_t items_ = 0;      // listed by every reader, when `options_.listed` counts them
    bool listedUntold_ = false;   // the calling thread is to tell `items_`
    std::uint64_t queued_ = 0;    // reports handed to the calling thread
    std::uint64_t delivered_ = 0; // reports it has made
    bool done_ = false;
};

} // namespace

std::unique_ptr<FolderRecord> listTree(const std::string& root, dev_t device, ino_t inode,
                                       const ListingOptions& options,
                                       const ProgressHandler& progress, std::stop_token stop) {
    auto record = std::make_unique<FolderRecord>();
    record->path = root;
    record->device = device;
    record->inode = inode;
    Lister(root, options, progress, std::move(stop)).run(*record);
    return record;
}

} // namespace ferrow::walker

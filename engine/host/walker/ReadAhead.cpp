#include "host/walker/ReadAhead.h"

#include "platform/log/Log.h"
#include "platform/process/OpenFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ferrow::walker {
namespace {

// Folders kept open for their subfolders by every walk of the process together, beside the one
// each reader has open while it reads: an eighth of the process's descriptors at most.
std::atomic<int> openFoldersKept{0};

// A read at least this slow is asked whether it fetched blocks from the disk; a faster one
// counts as found in the cache, and costs no further system call.
constexpr auto slowRead = std::chrono::milliseconds(1);

std::atomic<std::uint64_t> walks{0};

// The blocks this thread had fetched when it last looked, and for which walk.
struct BlockSample {
    std::uint64_t walk = 0;
    long blocks = 0;
};
thread_local BlockSample lastSample;

int openFolderLimit() {
    return static_cast<int>(std::min<std::size_t>(256, platform::openFileLimit() / 8));
}

// The path of a job's folder, for opening it when its parent is no longer open.
std::string pathOf(const FolderJob& job) {
    std::vector<const FolderJob*> chain;
    for (const FolderJob* folder = &job; folder != nullptr; folder = folder->parent.get()) {
        chain.push_back(folder);
    }
    std::string path(chain.back()->name, 0, chain.back()->prefixLength);
    for (auto folder = chain.rbegin() + 1; folder != chain.rend(); ++folder) {
        path += '/';
        path += (*folder)->name;
    }
    return path;
}

} // namespace

ReadAhead::ReadAhead(dev_t device, ReaderPlan plan, std::size_t budgetBytes, std::stop_token stop,
                     FolderHint readsAheadOf, ListedSoFar listed)
    : device_(device), plan_(plan), serial_(++walks), readsAheadOf_(std::move(readsAheadOf)),
      listed_(std::move(listed)), onStop_(std::move(stop), [this] { ending_ = true; }),
      budget_(budgetBytes), maxOpenFolders_(openFolderLimit()) {}

void ReadAhead::finish() {
    ending_ = true;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    workAvailable_.notify_all();
    for (auto& worker : workers_) {
        worker.detach();
    }
    workers_.clear();
}

std::shared_ptr<FolderJob> ReadAhead::rootJob(const std::string& root,
                                              const ItemStatus& status) const {
    auto job = std::make_shared<FolderJob>();
    job->name = root;
    job->status = status;
    // Items below a root given with a trailing "/" are named with one "/" only.
    job->prefixLength = !root.empty() && root.back() == '/' ? root.size() - 1 : root.size();
    return job;
}

std::unique_ptr<FolderListing> ReadAhead::take(const std::shared_ptr<FolderJob>& job) {
    std::unique_lock lock(mutex_);
    if (job->state == FolderJob::State::pending) {
        job->state = FolderJob::State::reading;
        lock.unlock();
        ReadTime time;
        auto listing = read(job, true, time);
        lock.lock();
        addReadTime(time);
        job->state = FolderJob::State::taken;
        enqueueChildren(*listing);
        lock.unlock();
        startWorkers();
        tellListed();
        return listing;
    }
    awaited_ = job.get();
    for (;;) {
        jobDone_.wait(lock,
                      [&] { return job->state == FolderJob::State::done || hasUntoldItems(); });
        if (job->state == FolderJob::State::done) {
            break;
        }
        // A large folder is still being read: what has been listed is told meanwhile.
        lock.unlock();
        tellListed();
        lock.lock();
    }
    awaited_ = nullptr;
    auto listing = std::move(job->listing);
    job->state = FolderJob::State::taken;
    const bool budgetWasSpent = buffered_ >= budget_;
    buffered_ -= listing->footprint();
    const bool wake = budgetWasSpent && idle_ > 0;
    lock.unlock();
    if (wake) {
        workAvailable_.notify_one();
    }
    startWorkers();
    tellListed();
    return listing;
}

void ReadAhead::abandon(const std::shared_ptr<FolderJob>& job) {
    std::vector<std::unique_ptr<FolderListing>> dropped;
    std::shared_ptr<FolderFd> parentFd;
    {
        std::lock_guard lock(mutex_);
        if (job->state == FolderJob::State::pending) {
            parentFd = std::move(job->parentFd);
        } else if (job->state == FolderJob::State::done) {
            buffered_ -= job->listing->footprint();
            dropped.push_back(std::move(job->listing));
            dropListingsBelow(*dropped.back(), dropped);
        }
        job->state = FolderJob::State::abandoned;
    }
    workAvailable_.notify_all();
}

void ReadAhead::dropListingsBelow(FolderListing& listing,
                                  std::vector<std::unique_ptr<FolderListing>>& dropped) {
    std::vector<FolderListing*> pending{&listing};
    while (!pending.empty()) {
        FolderListing* current = pending.back();
        pending.pop_back();
        for (const auto& item : current->items) {
            if (item.job != nullptr && item.job->listing != nullptr) {
                buffered_ -= item.job->listing->footprint();
                pending.push_back(item.job->listing.get());
                dropped.push_back(std::move(item.job->listing));
            }
        }
    }
}

void ReadAhead::release(FolderListing& listing) {
    std::vector<std::unique_ptr<FolderListing>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropListingsBelow(listing, dropped);
    }
    // Freed outside the lock: the jobs and listings go with them.
}

void ReadAhead::countListed(std::size_t items, bool byWalk) {
    itemsListed_.fetch_add(static_cast<std::int64_t>(items), std::memory_order_relaxed);
    if (byWalk) {
        tellListed();
    } else if (items >= listedBatch) {
        // Taking the lock first: the walk is either before its test of the count or waiting.
        { const std::lock_guard lock(mutex_); }
        jobDone_.notify_one();
    }
}

bool ReadAhead::hasUntoldItems() const {
    return listed_ && itemsListed_.load(std::memory_order_relaxed) != itemsTold_;
}

void ReadAhead::tellListed() {
    if (!hasUntoldItems()) {
        return;
    }
    itemsTold_ = itemsListed_.load(std::memory_order_relaxed);
    listed_(itemsTold_);
}

std::unique_ptr<FolderListing> ReadAhead::read(const std::shared_ptr<FolderJob>& job, bool byWalk,
                                               ReadTime& time) {
    // A read fetched from the disk when it was slow and its thread fetched blocks meanwhile. A
    // warm walk fetches none, however busy the processors are; and a fast read, the common
    // case, costs nothing but two clock reads (no system call).
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto listing = readFolder(job, byWalk);
    if (plan_.watchDisk && !disksAreTheLimit()) {
        time.duration = Clock::now() - start;
        time.fetchedBlocks = time.duration >= slowRead && fetchedBlocks();
    }
    return listing;
}

void ReadAhead::addReadTime(const ReadTime& time) {
    if (!plan_.watchDisk || disksAreTheLimit()) {
        return;
    }
    pace_.add(time.duration, time.fetchedBlocks);
    if (pace_.diskIsTheLimit() && !diskIsTheLimit_.exchange(true, std::memory_order_relaxed)) {
        platform::log::debug(platform::log::Area::walker,
                             "Reads wait on the disk: reading ahead with " +
                                 std::to_string(plan_.waitingReaders) + " readers instead of " +
                                 std::to_string(plan_.readers));
    }
}

bool ReadAhead::fetchedBlocks() const {
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) {
        return false;
    }
    // The first look of a thread for this walk only sets where it starts from.
    const bool known = lastSample.walk == serial_;
    const bool fetched = known && usage.ru_inblock > lastSample.blocks;
    lastSample = {serial_, usage.ru_inblock};
    return fetched;
}

bool ReadAhead::disksAreTheLimit() const {
    return diskIsTheLimit_.load(std::memory_order_relaxed);
}

std::unique_ptr<FolderListing> ReadAhead::readFolder(const std::shared_ptr<FolderJob>& job,
                                                     bool byWalk) {
    auto listing = std::make_unique<FolderListing>();
    int fd = -1;
    int openError = 0; // read at once: closing the parent below may change errno
    if (job->parent == nullptr) {
        fd = openFolder(AT_FDCWD, job->name.c_str());
        openError = errno;
    } else {
        const std::shared_ptr<FolderFd> parentFd = std::move(job->parentFd);
        fd = parentFd != nullptr ? openFolder(parentFd->get(), job->name.c_str())
                                 : openFolderAtPath(pathOf(*job));
        openError = errno;
    }
    if (fd < 0) {
        listing->error = openError;
        return listing;
    }
    if (listed_) {
        listFolder(fd, *listing, ending_, job->status.length,
                   [this, byWalk](std::size_t items) { countListed(items, byWalk); });
    } else {
        listFolder(fd, *listing, ending_, job->status.length);
    }
    // The room made for the items is a guess, most often more than the folder holds: a listing
    // that may wait for the walk keeps no more than it lists.
    listing->items.shrink_to_fit();
    listing->names.shrink_to_fit();
    adopt(job, *listing, fd);
    return listing;
}

// Sorts the listed folders into those the walk enters, those on another device and those it
// passes over, and makes a job for each one to enter. Takes over `fd`.
void ReadAhead::adopt(const std::shared_ptr<FolderJob>& job, FolderListing& listing, int fd) {
    std::shared_ptr<FolderFd> shared;
    std::uint32_t index = 0;
    for (auto& item : listing.items) {
        ++index;
        const std::size_t pathLength = job->prefixLength + 1 + item.nameLength;
        if (!S_ISDIR(item.status.mode)) {
            continue;
        }
        bool closesCycle = false;
        for (const FolderJob* above = job.get(); above != nullptr; above = above->parent.get()) {
            closesCycle = closesCycle || (above->status.device == item.status.device &&
                                          above->status.inode == item.status.inode);
        }
        if (closesCycle) {
            item.kind = ListedItem::Kind::passedOver;
            continue;
        }
        if (item.status.device != device_) {
            item.kind = ListedItem::Kind::otherDevice;
            continue;
        }
        item.kind = ListedItem::Kind::folder;
        auto child = std::make_shared<FolderJob>();
        child->parent = job;
        child->name.assign(listing.name(item));
        child->key.reserve(job->key.size() + 1);
        child->key = job->key;
        child->key.push_back(index);
        child->status = item.status;
        child->prefixLength = pathLength;
        child->readAhead = !readsAheadOf_ || readsAheadOf_(child->name);
        if (shared == nullptr && fd >= 0 && openFoldersKept.load() < maxOpenFolders_) {
            shared = std::make_shared<FolderFd>(fd, openFoldersKept);
            fd = -1;
        }
        child->parentFd = shared;
        item.job = std::move(child);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

void ReadAhead::enqueueChildren(const FolderListing& listing) {
    std::size_t added = 0;
    for (const auto& item : listing.items) {
        if (item.job != nullptr && item.job->readAhead) {
            queue_.push(item.job);
            ++added;
        }
    }
    // As many idle workers woken as there are folders for them, never the whole crowd: a
    // wakeup that finds nothing to do still costs a switch to and from the worker.
    for (std::size_t woken = 0; woken < std::min<std::size_t>(added, idle_); ++woken) {
        workAvailable_.notify_one();
    }
}

bool ReadAhead::insideAbandoned(const FolderJob& job) const {
    for (const FolderJob* above = job.parent.get(); above != nullptr; above = above->parent.get()) {
        if (above->state == FolderJob::State::abandoned) {
            return true;
        }
    }
    return false;
}

void ReadAhead::startWorkers() {
    std::size_t wanted = 0;
    {
        std::lock_guard lock(mutex_);
        const int limit = disksAreTheLimit() ? plan_.waitingReaders : plan_.readers;
        wanted = std::min(static_cast<std::size_t>(std::max(limit, 0)), queue_.size());
    }
    while (workers_.size() < wanted) {
        try {
            workers_.emplace_back([self = shared_from_this()] { self->work(); });
        } catch (const std::system_error& error) {
            platform::log::warning(platform::log::Area::walker,
                                   std::string("Cannot start a reader: ") + error.what());
            return; // no more threads: the walk reads what the workers cannot
        }
    }
}

void ReadAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        workAvailable_.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return finished_ || (!queue_.empty() && buffered_ < budget_);
        });
        --idle_;
        if (finished_) {
            return;
        }
        if (queue_.empty() || buffered_ >= budget_) {
            continue;
        }
        std::shared_ptr<FolderJob> job = queue_.top();
        queue_.pop();
        if (job->state != FolderJob::State::pending) {
            continue;
        }
        if (insideAbandoned(*job)) {
            job->state = FolderJob::State::abandoned;
            job->parentFd.reset();
            continue;
        }
        job->state = FolderJob::State::reading;
        lock.unlock();
        ReadTime time;
        auto listing = read(job, false, time);
        lock.lock();
        addReadTime(time);
        // A folder the walk gave up on while it was read, itself or above it: nothing holds it
        // any more but this thread, so its listing is dropped with its subfolders' jobs.
        if (job->state == FolderJob::State::abandoned || finished_ || insideAbandoned(*job)) {
            continue;
        }
        buffered_ += listing->footprint();
        enqueueChildren(*listing);
        job->listing = std::move(listing);
        job->state = FolderJob::State::done;
        if (awaited_ == job.get()) {
            jobDone_.notify_one(); // only the walk waits here, and only for its next folder
        }
    }
}

} // namespace ferrow::walker

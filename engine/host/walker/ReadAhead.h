#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/walker/DiskPace.h"
#include "host/walker/FolderReader.h"
#include "host/walker/Storage.h"

namespace ferrow::walker {

// One folder the walk will enter, and what has been read of it.
struct FolderJob {
    enum class State { pending, reading, done, taken, abandoned };

    std::shared_ptr<FolderJob> parent; // absent for the root
    std::string name;                  // the root's path for the root
    std::vector<std::uint32_t> key;    // position in walk order: indexes from the root down
    ItemStatus status;
    std::size_t prefixLength = 0; // length of the path its items are appended to
    bool readAhead = true;        // false: read only if the walk enters it

    // Guarded by the read-ahead's lock.
    State state = State::pending;
    std::unique_ptr<FolderListing> listing;
    std::shared_ptr<FolderFd> parentFd; // the parent folder, still open, when there is one
};

// Reads folders ahead of a walk on worker threads, nearest to the walk's position first, while
// the walk itself takes each folder's listing in its own order. Listings read ahead and not yet
// taken hold at most `budgetBytes`; when the walk reaches a folder no worker has started, it reads
// the folder itself, so it never waits on the budget. Workers start as folders wait to be read,
// up to the plan's readers, and up to its waiting readers once the reads that fetch blocks from
// the disk are found slow for it over many reads (`DiskPace`, only where the plan watches the
// disk), so that many reads are in flight on a cold cache of a slow disk while a warm or partly
// cached walk keeps its few. Owned by shared pointers: the workers
// hold it too, so `finish` can return at once, without waiting for reads that are still with the
// disk.
class ReadAhead : public std::enable_shared_from_this<ReadAhead> {
public:
    // Whether a folder of this name is read before the walk reaches it (FileWalker::FolderHint).
    using FolderHint = std::function<bool(std::string_view name)>;
    // Told, on the walking thread, the number of items listed so far by every reader of the walk.
    using ListedSoFar = std::function<void(std::int64_t items)>;

    // Reading stops within one folder item once `stop` is requested or the walk ends. Folders
    // `readsAheadOf` answers false for are read only when the walk enters them. `listed` hears
    // of the items read as they are read: every `listedBatch` items of a folder the walk reads or
    // waits for, and whenever the walk takes a folder.
    ReadAhead(dev_t device, ReaderPlan plan, std::size_t budgetBytes, std::stop_token stop,
              FolderHint readsAheadOf = {}, ListedSoFar listed = {});
    ~ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The walk is over: workers drop what they read and end on their own once their current
    // system call returns. Must be called before the walk lets go of the object.
    void finish();

    // The job of the walk's root folder.
    std::shared_ptr<FolderJob> rootJob(const std::string& root, const ItemStatus& status) const;
    // The listing of a folder the walk enters now. Never null.
    std::unique_ptr<FolderListing> take(const std::shared_ptr<FolderJob>& job);
    // The walk does not enter this folder: stop reading it and what lies below it.
    void abandon(const std::shared_ptr<FolderJob>& job);
    // Drops every listing read ahead below the folders of `listing` that the walk never took. A
    // job holds its parent and a listing holds its subfolders' jobs, so an untaken listing and its
    // subfolders would otherwise keep each other alive. Call after `finish`.
    void release(FolderListing& listing);

private:
    struct NearestFirst {
        bool operator()(const std::shared_ptr<FolderJob>& a,
                        const std::shared_ptr<FolderJob>& b) const {
            return a->key > b->key;
        }
    };

    // How one read went, for the disk's pace.
    struct ReadTime {
        DiskPace::Duration duration{};
        bool fetchedBlocks = false;
    };
    // `byWalk`: read by the walking thread itself rather than a worker.
    std::unique_ptr<FolderListing> read(const std::shared_ptr<FolderJob>& job, bool byWalk,
                                        ReadTime& time);
    void addReadTime(const ReadTime& time); // with the lock held
    // Moves the listings read ahead below `listing` into `dropped`. Called with the lock held.
    void dropListingsBelow(FolderListing& listing,
                           std::vector<std::unique_ptr<FolderListing>>& dropped);
    std::unique_ptr<FolderListing> readFolder(const std::shared_ptr<FolderJob>& job, bool byWalk);
    // Counts items a reader has listed; a full batch read by a worker wakes the waiting walk.
    void countListed(std::size_t items, bool byWalk);
    // On the walking thread, without the lock: tells `listed_` when more items were listed.
    void tellListed();
    bool hasUntoldItems() const; // walking thread
    void adopt(const std::shared_ptr<FolderJob>& job, FolderListing& listing, int fd);
    void enqueueChildren(const FolderListing& listing); // with the lock held
    bool insideAbandoned(const FolderJob& job) const;   // with the lock held
    bool disksAreTheLimit() const;
    // Whether this thread fetched blocks from the disk since it last looked for this walk.
    bool fetchedBlocks() const;
    void startWorkers();
    void work();

    const dev_t device_;
    const ReaderPlan plan_;
    const std::uint64_t serial_; // tells this walk's samples from an earlier walk's
    const FolderHint readsAheadOf_;
    const ListedSoFar listed_;
    std::atomic<std::int64_t> itemsListed_{0};
    std::int64_t itemsTold_ = 0;              // walking thread only
    std::atomic<bool> diskIsTheLimit_{false}; // `pace_` found so: read without the lock
    std::atomic<bool> ending_{false};
    std::stop_callback<std::function<void()>> onStop_;
    const std::size_t budget_;
    const int maxOpenFolders_;

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    std::priority_queue<std::shared_ptr<FolderJob>, std::vector<std::shared_ptr<FolderJob>>,
                        NearestFirst>
        queue_;
    DiskPace pace_;
    std::size_t buffered_ = 0;
    std::size_t idle_ = 0;               // workers waiting for a folder to read
    const FolderJob* awaited_ = nullptr; // the folder the walk waits for, if it waits
    bool finished_ = false;
    std::vector<std::thread> workers_; // started and let go by the walking thread only
};

} // namespace ferrow::walker

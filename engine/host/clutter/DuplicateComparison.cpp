#include "host/clutter/DuplicateComparison.h"

#include "host/clutter/ContentDigest.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ferrow::clutter {
namespace {

// Files of one list whose heads agree: indexes into the list.
using HeadGroup = std::vector<std::size_t>;

struct GroupTask {
    std::size_t list;
    std::size_t group;
};

ScanProgress comparingProgress(std::size_t index, std::size_t count) {
    return ScanProgress{static_cast<double>(index) / static_cast<double>(count),
                        "Comparing contents · " + std::to_string(index) + " of " +
                            std::to_string(count) + " groups"};
}

// The work on the lists, in steps that can run on any thread: the head digest of one file,
// the head groups of one list once its digests are known, the content groups of one head group.
class Comparison {
public:
    explicit Comparison(const std::vector<std::vector<DuplicateCandidate>>& lists)
        : lists_(lists), heads_(lists.size()), headGroups_(lists.size()), sets_(lists.size()) {
        for (std::size_t list = 0; list < lists.size(); ++list) {
            heads_[list].resize(lists[list].size());
        }
    }

    std::size_t listCount() const { return lists_.size(); }
    std::size_t fileCount(std::size_t list) const { return lists_[list].size(); }

    void digestHead(std::size_t list, std::size_t file, ContentBuffer& buffer) {
        const DuplicateCandidate& candidate = lists_[list][file];
        heads_[list][file] =
            digestOfSeenFile(candidate.file.url, candidate.identity, headLength, buffer);
    }

    // Groups the list's files by head digest, in list order; the number of groups of two or more.
    std::size_t groupHeads(std::size_t list) {
        std::map<Digest, std::size_t> groupOfDigest;
        std::vector<HeadGroup> groups;
        for (std::size_t file = 0; file < heads_[list].size(); ++file) {
            const std::optional<Digest>& head = heads_[list][file];
            if (!head) {
                continue; // unreadable: a key of its own
            }
            const auto [slot, added] = groupOfDigest.try_emplace(*head, groups.size());
            if (added) {
                groups.emplace_back();
            }
            groups[slot->second].push_back(file);
        }
        std::erase_if(groups, [](const HeadGroup& group) { return group.size() < 2; });
        headGroups_[list] = std::move(groups);
        sets_[list].assign(headGroups_[list].size(), {});
        return headGroups_[list].size();
    }

    void compareGroup(std::size_t list, std::size_t group, ContentBuffer& buffer,
                      std::stop_token stop) {
        const HeadGroup& members = headGroups_[list][group];
        const std::vector<DuplicateCandidate>& candidates = lists_[list];
        std::vector<ContentGroup> contentGroups;
        if (candidates.front().identity.length <= headLength) {
            // The head is the whole file.
            contentGroups.push_back(ContentGroup{*heads_[list][members.front()], {}});
            for (std::size_t i = 0; i < members.size(); ++i) {
                contentGroups.back().members.push_back(i);
            }
        } else {
            std::vector<ContentSource> sources;
            sources.reserve(members.size());
            for (const std::size_t file : members) {
                sources.push_back(
                    ContentSource{&candidates[file].file.url, candidates[file].identity});
            }
            contentGroups = groupByContent(sources, buffer, stop);
        }
        std::vector<DuplicateSet>& sets = sets_[list][group];
        for (const ContentGroup& content : contentGroups) {
            DuplicateSet set{hexString(content.digest), {}};
            for (const std::size_t member : content.members) {
                set.files.push_back(candidates[members[member]].file);
            }
            std::stable_sort(
                set.files.begin(), set.files.end(),
                [](const ClutterFile& a, const ClutterFile& b) { return a.modified < b.modified; });
            sets.push_back(std::move(set));
        }
    }

    void appendSets(std::size_t list, std::vector<DuplicateSet>& result) {
        for (std::vector<DuplicateSet>& sets : sets_[list]) {
            std::move(sets.begin(), sets.end(), std::back_inserter(result));
        }
    }

private:
    const std::vector<std::vector<DuplicateCandidate>>& lists_;
    std::vector<std::vector<std::optional<Digest>>> heads_;
    std::vector<std::vector<HeadGroup>> headGroups_;
    std::vector<std::vector<std::vector<DuplicateSet>>> sets_; // per list, per head group
};

std::vector<DuplicateSet> compareInOrder(Comparison& comparison, const ProgressHandler& progress,
                                         std::stop_token stop) {
    std::vector<DuplicateSet> result;
    ContentBuffer buffer;
    const std::size_t count = comparison.listCount();
    for (std::size_t list = 0; list < count; ++list) {
        if (stop.stop_requested()) {
            break;
        }
        if (progress && list % 50 == 0) {
            progress(comparingProgress(list, count));
            if (stop.stop_requested()) {
                break;
            }
        }
        for (std::size_t file = 0; file < comparison.fileCount(list); ++file) {
            comparison.digestHead(list, file, buffer);
        }
        const std::size_t groups = comparison.groupHeads(list);
        for (std::size_t group = 0; group < groups; ++group) {
            comparison.compareGroup(list, group, buffer, stop);
        }
        if (stop.stop_requested()) {
            break;
        }
        comparison.appendSets(list, result);
    }
    return result;
}

// The same steps on several threads. Workers take head digests file by file in list order and
// prefer content comparisons whose heads are known, so lists finish roughly in order; the
// calling thread reports progress and collects the lists strictly in order.
class ParallelComparison {
public:
    ParallelComparison(Comparison& comparison) : comparison_(comparison) {
        const std::size_t count = comparison.listCount();
        fileOwners_.reserve(count);
        for (std::size_t list = 0; list < count; ++list) {
            for (std::size_t file = 0; file < comparison.fileCount(list); ++file) {
                fileOwners_.push_back({list, file});
            }
        }
        pendingHeads_ = std::make_unique<std::atomic<std::size_t>[]>(count);
        pendingGroups_ = std::make_unique<std::atomic<std::size_t>[]>(count);
        for (std::size_t list = 0; list < count; ++list) {
            pendingHeads_[list] = comparison.fileCount(list);
        }
        finished_.assign(count, false);
    }

    std::vector<DuplicateSet> run(int threads, const ProgressHandler& progress,
                                  std::stop_token callerStop) {
        std::stop_source halt;
        const std::stop_callback forward(callerStop, [&halt] { halt.request_stop(); });
        std::vector<DuplicateSet> result;
        {
            std::vector<std::jthread> workers;
            for (int i = 0; i < threads; ++i) {
                workers.emplace_back([this, stop = halt.get_token()] { work(stop); });
            }
            const std::stop_token stop = halt.get_token();
            const std::size_t count = comparison_.listCount();
            for (std::size_t list = 0; list < count; ++list) {
                if (stop.stop_requested()) {
                    break;
                }
                if (progress && list % 50 == 0) {
                    progress(comparingProgress(list, count));
                    if (stop.stop_requested()) {
                        break;
                    }
                }
                {
                    std::unique_lock lock(mutex_);
                    if (!changed_.wait(lock, stop, [&] { return bool(finished_[list]); })) {
                        break;
                    }
                }
                comparison_.appendSets(list, result);
            }
            halt.request_stop();
        }
        return result;
    }

private:
    void work(std::stop_token stop) {
        ContentBuffer buffer;
        while (!stop.stop_requested()) {
            std::optional<GroupTask> task;
            {
                std::lock_guard lock(mutex_);
                if (!tasks_.empty()) {
                    task = tasks_.front();
                    tasks_.pop_front();
                }
            }
            if (task) {
                comparison_.compareGroup(task->list, task->group, buffer, stop);
                if (stop.stop_requested()) {
                    return; // the group may be incomplete: its list never counts as finished
                }
                if (pendingGroups_[task->list].fetch_sub(1) == 1) {
                    finish(task->list);
                }
                continue;
            }
            const std::size_t next = nextFile_.fetch_add(1);
            if (next < fileOwners_.size()) {
                const auto [list, file] = fileOwners_[next];
                comparison_.digestHead(list, file, buffer);
                if (pendingHeads_[list].fetch_sub(1) == 1) {
                    headsKnown(list);
                }
                continue;
            }
            std::unique_lock lock(mutex_);
            changed_.wait(lock, stop, [&] {
                return !tasks_.empty() || finishedCount_ == comparison_.listCount();
            });
            if (tasks_.empty()) {
                return;
            }
        }
    }

    void headsKnown(std::size_t list) {
        const std::size_t groups = comparison_.groupHeads(list);
        if (groups == 0) {
            finish(list);
            return;
        }
        pendingGroups_[list] = groups;
        std::lock_guard lock(mutex_);
        for (std::size_t group = 0; group < groups; ++group) {
            tasks_.push_back(GroupTask{list, group});
        }
        changed_.notify_all();
    }

    void finish(std::size_t list) {
        std::lock_guard lock(mutex_);
        finished_[list] = true;
        ++finishedCount_;
        changed_.notify_all();
    }

    Comparison& comparison_;
    std::vector<std::pair<std::size_t, std::size_t>> fileOwners_; // (list, file) in list order
    std::atomic<std::size_t> nextFile_{0};
    std::unique_ptr<std::atomic<std::size_t>[]> pendingHeads_;
    std::unique_ptr<std::atomic<std::size_t>[]> pendingGroups_;

    std::mutex mutex_; // guards everything below
    std::condition_variable_any changed_;
    std::deque<GroupTask> tasks_;
    std::vector<char> finished_;
    std::size_t finishedCount_ = 0;
};

} // namespace

std::vector<DuplicateSet>
compareCandidates(const std::vector<std::vector<DuplicateCandidate>>& lists,
                  const ProgressHandler& progress, std::stop_token stop, int threads) {
    Comparison comparison(lists);
    std::size_t files = 0;
    for (const auto& list : lists) {
        files += list.size();
    }
    const auto useful = static_cast<int>(std::min<std::size_t>(files, 1'024));
    threads = std::min(threads, useful);
    if (threads <= 1) {
        return compareInOrder(comparison, progress, stop);
    }
    return ParallelComparison(comparison).run(threads, progress, stop);
}

} // namespace ferrow::clutter

#include "host/clutter/DuplicateComparison.h"

#include "host/clutter/ContentDigest.h"
#include "platform/process/OpenFiles.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace ferrow::clutter {
namespace {

// Files of one list, as indexes into it.
using Members = std::vector<std::size_t>;

// Bytes at the start of each file read before any digest: a file whose first bytes no other
// file of its length shares cannot share its head digest either, and is not read further.
constexpr std::int64_t prefixLength = 4096;

// Files opened together, their first reads asked for before any is read: on a cold cache these
// reads wait for the disk side by side instead of one after another.
constexpr std::size_t filesAskedTogether = 32;

// Files one worker opens together: fewer than `filesAskedTogether` when all workers together
// would otherwise hold more than a quarter of the process's descriptors. A file that fails to
// open drops out of the comparison, so the batches must never run the process out of them.
std::size_t filesOpenedTogether(int workers) {
    const std::size_t share =
        platform::openFileLimit() / 4 / static_cast<std::size_t>(std::max(workers, 1));
    return std::clamp<std::size_t>(share, 1, filesAskedTogether);
}

// Opens the files `candidateAt(0)` to `candidateAt(count - 1)` `together` at a time, asks for the
// first `most` bytes of each batch's files at once, then calls `use(i, file)` for each in order;
// `file` is null for a file that cannot be opened (or changed since it was listed).
template <class CandidateAt, class Use>
void forEachOpened(std::size_t count, std::size_t together, std::int64_t most,
                   CandidateAt&& candidateAt, Use&& use) {
    for (std::size_t first = 0; first < count; first += together) {
        const std::size_t end = std::min(count, first + together);
        std::vector<std::optional<ContentFile>> opened;
        opened.reserve(end - first);
        for (std::size_t i = first; i < end; ++i) {
            const DuplicateCandidate& candidate = candidateAt(i);
            opened.push_back(ContentFile::open(candidate.file.url, candidate.identity));
            if (opened.back()) {
                opened.back()->adviseWillNeed(0, std::min(candidate.identity.length, most));
            }
        }
        for (std::size_t i = first; i < end; ++i) {
            std::optional<ContentFile>& file = opened[i - first];
            use(i, file ? &*file : nullptr);
            file.reset();
        }
    }
}

// One file of one list.
struct FileRef {
    std::size_t list;
    std::size_t file;
};

struct GroupTask {
    std::size_t list;
    std::size_t group;
};

ScanProgress comparingProgress(std::size_t index, std::size_t count) {
    return ScanProgress{static_cast<double>(index) / static_cast<double>(count),
                        "Comparing contents · " + std::to_string(index) + " of " +
                            std::to_string(count) + " groups"};
}

// The members grouped by key in order of first appearance, groups of one left out; a member
// without a key (its file could not be read) is a group of its own.
template <class Key>
std::vector<Members> groupedByKey(const Members& members,
                                  const std::vector<std::optional<Key>>& keys) {
    std::map<Key, std::size_t> groupOfKey;
    std::vector<Members> groups;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!keys[i]) {
            continue;
        }
        const auto [slot, added] = groupOfKey.try_emplace(*keys[i], groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[slot->second].push_back(members[i]);
    }
    std::erase_if(groups, [](const Members& group) { return group.size() < 2; });
    return groups;
}

// The work on the lists, in steps that can run on any thread: the first bytes of one file; the
// groups of a list whose first bytes agree, once all are known; and for one such group, the
// head digests, then the whole contents of each group of equal heads.
class Comparison {
public:
    Comparison(const std::vector<std::vector<DuplicateCandidate>>& lists, int workers)
        : lists_(lists), together_(filesOpenedTogether(workers)), prefixes_(lists.size()),
          groups_(lists.size()), sets_(lists.size()) {
        for (std::size_t list = 0; list < lists.size(); ++list) {
            prefixes_[list].resize(lists[list].size());
        }
    }

    std::size_t listCount() const { return lists_.size(); }
    std::size_t fileCount(std::size_t list) const { return lists_[list].size(); }

    // Reads the first bytes of `files`, a batch at a time, calling `done(file)` after each.
    template <class Done>
    void readPrefixes(std::span<const FileRef> files, ContentBuffer& buffer, Done&& done) {
        const auto candidateAt = [&](std::size_t i) -> const DuplicateCandidate& {
            return lists_[files[i].list][files[i].file];
        };
        forEachOpened(files.size(), together_, prefixLength, candidateAt,
                      [&](std::size_t i, ContentFile* file) {
                          const FileRef& ref = files[i];
                          const auto size = static_cast<std::size_t>(prefixSize(candidateAt(i)));
                          char* bytes = buffer.data(size);
                          if (file != nullptr && file->readExactly(bytes, size, 0)) {
                              prefixes_[ref.list][ref.file] =
                                  std::hash<std::string_view>{}(std::string_view(bytes, size));
                          }
                          done(ref);
                      });
    }

    // Groups the list's files by their first bytes; the number of groups of two or more.
    std::size_t groupPrefixes(std::size_t list) {
        Members all(lists_[list].size());
        for (std::size_t file = 0; file < all.size(); ++file) {
            all[file] = file;
        }
        groups_[list] = groupedByKey(all, prefixes_[list]);
        sets_[list].assign(groups_[list].size(), {});
        return groups_[list].size();
    }

    void compareGroup(std::size_t list, std::size_t group, ContentBuffer& buffer,
                      std::stop_token stop) {
        const std::vector<DuplicateCandidate>& candidates = lists_[list];
        const Members& members = groups_[list][group];
        const std::vector<std::optional<Digest>> heads = headDigests(candidates, members, buffer);
        std::vector<DuplicateSet>& sets = sets_[list][group];
        for (const Members& sameHead : groupedByKey(members, heads)) {
            std::vector<ContentGroup> contentGroups;
            if (candidates.front().identity.length <= headLength) {
                // The head is the whole file.
                const std::size_t first =
                    std::find(members.begin(), members.end(), sameHead.front()) - members.begin();
                contentGroups.push_back(ContentGroup{*heads[first], {}});
                for (std::size_t i = 0; i < sameHead.size(); ++i) {
                    contentGroups.back().members.push_back(i);
                }
            } else {
                std::vector<ContentSource> sources;
                sources.reserve(sameHead.size());
                for (const std::size_t file : sameHead) {
                    sources.push_back(
                        ContentSource{&candidates[file].file.url, candidates[file].identity});
                }
                contentGroups = groupByContent(sources, buffer, stop);
            }
            for (const ContentGroup& content : contentGroups) {
                DuplicateSet set{hexString(content.digest), {}};
                for (const std::size_t member : content.members) {
                    set.files.push_back(candidates[sameHead[member]].file);
                }
                std::stable_sort(set.files.begin(), set.files.end(),
                                 [](const ClutterFile& a, const ClutterFile& b) {
                                     return a.modified < b.modified;
                                 });
                sets.push_back(std::move(set));
            }
        }
    }

    void appendSets(std::size_t list, std::vector<DuplicateSet>& result) {
        for (std::vector<DuplicateSet>& sets : sets_[list]) {
            std::move(sets.begin(), sets.end(), std::back_inserter(result));
        }
    }

private:
    static std::int64_t prefixSize(const DuplicateCandidate& candidate) {
        return std::min(candidate.identity.length, prefixLength);
    }

    // The digests of the members' heads, nothing for a file that cannot be read; a batch of
    // files is opened and asked for at once.
    std::vector<std::optional<Digest>>
    headDigests(const std::vector<DuplicateCandidate>& candidates, const Members& members,
                ContentBuffer& buffer) const {
        std::vector<std::optional<Digest>> heads;
        heads.reserve(members.size());
        const auto candidateAt = [&](std::size_t i) -> const DuplicateCandidate& {
            return candidates[members[i]];
        };
        forEachOpened(members.size(), together_, headLength, candidateAt,
                      [&](std::size_t i, ContentFile* file) {
                          heads.push_back(
                              file != nullptr
                                  ? digestOfOpenFile(*file, headSize(candidateAt(i)), buffer)
                                  : std::nullopt);
                      });
        return heads;
    }

    static std::int64_t headSize(const DuplicateCandidate& candidate) {
        return std::min(candidate.identity.length, headLength);
    }

    const std::vector<std::vector<DuplicateCandidate>>& lists_;
    const std::size_t together_; // files one worker opens at once
    std::vector<std::vector<std::optional<std::size_t>>> prefixes_; // per list, per file
    std::vector<std::vector<Members>> groups_; // per list: files whose first bytes agree
    std::vector<std::vector<std::vector<DuplicateSet>>> sets_; // per list, per group
};

// Before each list: the progress report every 50th list, and whether the scan must stop, asked
// both before and after the report.
bool stopsBeforeList(std::size_t list, std::size_t count, const ProgressHandler& progress,
                     const std::stop_token& stop) {
    if (stop.stop_requested()) {
        return true;
    }
    if (progress && list % 50 == 0) {
        progress(comparingProgress(list, count));
        return stop.stop_requested();
    }
    return false;
}

std::vector<DuplicateSet> compareInOrder(Comparison& comparison, const ProgressHandler& progress,
                                         std::stop_token stop) {
    std::vector<DuplicateSet> result;
    ContentBuffer buffer;
    const std::size_t count = comparison.listCount();
    for (std::size_t list = 0; list < count; ++list) {
        if (stopsBeforeList(list, count, progress, stop)) {
            break;
        }
        std::vector<FileRef> files;
        for (std::size_t file = 0; file < comparison.fileCount(list); ++file) {
            files.push_back({list, file});
        }
        comparison.readPrefixes(files, buffer, [](const FileRef&) {});
        const std::size_t groups = comparison.groupPrefixes(list);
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

// The same steps on several threads. Workers read first bytes file by file in list order and
// prefer the groups of lists whose first bytes are known, so lists finish roughly in order; the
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
        pendingPrefixes_ = std::make_unique<std::atomic<std::size_t>[]>(count);
        pendingGroups_ = std::make_unique<std::atomic<std::size_t>[]>(count);
        for (std::size_t list = 0; list < count; ++list) {
            pendingPrefixes_[list] = comparison.fileCount(list);
        }
        // A list without files has nothing to wait for.
        finished_.assign(count, false);
        for (std::size_t list = 0; list < count; ++list) {
            if (comparison.fileCount(list) == 0) {
                finished_[list] = true;
                ++finishedCount_;
            }
        }
    }

    std::vector<DuplicateSet> run(int threads, const ProgressHandler& progress,
                                  std::stop_token callerStop) {
        std::stop_source halt;
        const std::stop_callback forward(callerStop, [&halt] { halt.request_stop(); });
        std::vector<DuplicateSet> result;
        {
            std::vector<std::jthread> workers;
            workers.reserve(static_cast<std::size_t>(threads));
            for (int i = 0; i < threads; ++i) {
                workers.emplace_back([this, stop = halt.get_token()] { work(stop); });
            }
            const std::stop_token stop = halt.get_token();
            const std::size_t count = comparison_.listCount();
            for (std::size_t list = 0; list < count; ++list) {
                if (stopsBeforeList(list, count, progress, stop)) {
                    break;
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
            const std::size_t next = nextFile_.fetch_add(filesAskedTogether);
            if (next < fileOwners_.size()) {
                const std::size_t count = std::min(filesAskedTogether, fileOwners_.size() - next);
                comparison_.readPrefixes(std::span(fileOwners_).subspan(next, count), buffer,
                                         [this](const FileRef& read) {
                                             if (pendingPrefixes_[read.list].fetch_sub(1) == 1) {
                                                 prefixesKnown(read.list);
                                             }
                                         });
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

    void prefixesKnown(std::size_t list) {
        const std::size_t groups = comparison_.groupPrefixes(list);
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
    std::vector<FileRef> fileOwners_; // in list order
    std::atomic<std::size_t> nextFile_{0};
    std::unique_ptr<std::atomic<std::size_t>[]> pendingPrefixes_;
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
    Comparison comparison(lists, threads);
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

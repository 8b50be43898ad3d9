#include "host/clutter/DuplicateComparison.h"

#include "host/clutter/ContentDigest.h"
#include "platform/process/OpenFiles.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace ferrow::clutter {
namespace {

// Files of one list, as indexes into it.
using Members = std::vector<std::size_t>;

// Bytes at the start of each file that split a list too long to be read side by side.
constexpr std::int64_t prefixLength = 4096;

// Most files one thread holds open to read side by side.
constexpr std::size_t mostFilesTogether = 32;

// Files one thread opens together: fewer than `mostFilesTogether` when all threads together would
// otherwise hold more than a quarter of the process's descriptors. A file that fails to open
// drops out of the comparison, so the threads must never run the process out of them.
std::size_t filesOpenedTogether(int threads) {
    const std::size_t share =
        platform::openFileLimit() / 4 / static_cast<std::size_t>(std::max(threads, 1));
    return std::clamp<std::size_t>(share, 2, mostFilesTogether);
}

// A set's id: its first file in walk order, as device and inode in hexadecimal ("fd01:2a3b"). A
// file is in one set at most, so no two sets of a search share an id.
std::string setId(const FileIdentity& first) {
    char text[40];
    std::snprintf(text, sizeof text, "%llx:%llx", static_cast<unsigned long long>(first.device),
                  static_cast<unsigned long long>(first.inode));
    return text;
}

ScanProgress comparingProgress(std::size_t index, std::size_t count) {
    return ScanProgress{static_cast<double>(index) / static_cast<double>(count),
                        "Comparing contents · " + std::to_string(index) + " of " +
                            std::to_string(count) + " groups"};
}

// The members of a long list grouped by a hash of their first bytes, in order of first
// appearance, groups of one left out; each file is opened, read and closed in turn.
std::vector<Members> groupedByPrefix(const std::vector<DuplicateCandidate>& list,
                                     ContentBuffer& buffer) {
    std::map<std::size_t, std::size_t> groupOfKey;
    std::vector<Members> groups;
    const auto size =
        static_cast<std::size_t>(std::min(list.front().identity.length, prefixLength));
    char* bytes = buffer.data(std::max<std::size_t>(size, 1));
    for (std::size_t member = 0; member < list.size(); ++member) {
        auto file = ContentFile::open(list[member].file.url, list[member].identity);
        if (!file || !file->readExactly(bytes, size, 0)) {
            continue;
        }
        const std::size_t key = std::hash<std::string_view>{}(std::string_view(bytes, size));
        const auto [slot, added] = groupOfKey.try_emplace(key, groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[slot->second].push_back(member);
    }
    std::erase_if(groups, [](const Members& group) { return group.size() < 2; });
    return groups;
}

// The groups of identical content among `members`, as indexes into the list.
std::vector<ContentGroup> contentGroups(const std::vector<DuplicateCandidate>& list,
                                        const Members& members, std::size_t together,
                                        ContentBuffer& buffer, std::stop_token stop) {
    std::vector<ContentGroup> groups;
    if (members.size() > together) {
        std::vector<ContentSource> sources;
        sources.reserve(members.size());
        for (const std::size_t member : members) {
            sources.push_back(ContentSource{&list[member].file.url, list[member].identity});
        }
        groups = groupByDigests(sources, buffer, stop);
    } else {
        // Each file opened once, and read side by side with the others.
        std::vector<ContentFile> open;
        Members openMembers;
        open.reserve(members.size());
        for (const std::size_t member : members) {
            if (auto file = ContentFile::open(list[member].file.url, list[member].identity)) {
                open.push_back(std::move(*file));
                openMembers.push_back(member);
            }
        }
        std::vector<ContentFile*> files;
        files.reserve(open.size());
        for (ContentFile& file : open) {
            files.push_back(&file);
        }
        groups = groupByContent(files, list.front().identity.length, buffer, stop);
        for (ContentGroup& group : groups) {
            for (std::size_t& position : group.members) {
                position = openMembers[position];
            }
        }
        return groups;
    }
    for (ContentGroup& group : groups) {
        for (std::size_t& position : group.members) {
            position = members[position];
        }
    }
    return groups;
}

// The sets of one list, ordered by their first file in the list.
std::vector<DuplicateSet> compareList(const std::vector<DuplicateCandidate>& list,
                                      std::size_t together, ContentBuffer& buffer,
                                      std::stop_token stop) {
    if (list.size() < 2) {
        return {};
    }
    std::vector<Members> candidates;
    if (list.size() <= together) {
        Members all(list.size());
        for (std::size_t member = 0; member < all.size(); ++member) {
            all[member] = member;
        }
        candidates.push_back(std::move(all));
    } else {
        candidates = groupedByPrefix(list, buffer);
    }
    std::vector<ContentGroup> groups;
    for (const Members& members : candidates) {
        for (ContentGroup& group : contentGroups(list, members, together, buffer, stop)) {
            groups.push_back(std::move(group));
        }
    }
    std::sort(groups.begin(), groups.end(), [](const ContentGroup& a, const ContentGroup& b) {
        return a.members.front() < b.members.front();
    });
    std::vector<DuplicateSet> sets;
    sets.reserve(groups.size());
    for (const ContentGroup& group : groups) {
        DuplicateSet set{setId(list[group.members.front()].identity), {}};
        set.files.reserve(group.members.size());
        for (const std::size_t member : group.members) {
            set.files.push_back(list[member].file);
        }
        std::stable_sort(
            set.files.begin(), set.files.end(),
            [](const ClutterFile& a, const ClutterFile& b) { return a.modified < b.modified; });
        sets.push_back(std::move(set));
    }
    return sets;
}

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

std::vector<DuplicateSet> compareInOrder(const std::vector<std::vector<DuplicateCandidate>>& lists,
                                         const ProgressHandler& progress, std::stop_token stop) {
    std::vector<DuplicateSet> result;
    ContentBuffer buffer;
    const std::size_t together = filesOpenedTogether(1);
    for (std::size_t list = 0; list < lists.size(); ++list) {
        if (stopsBeforeList(list, lists.size(), progress, stop)) {
            break;
        }
        std::vector<DuplicateSet> sets = compareList(lists[list], together, buffer, stop);
        if (stop.stop_requested()) {
            break; // the list may be incomplete
        }
        std::move(sets.begin(), sets.end(), std::back_inserter(result));
    }
    return result;
}

// The lists compared on `threads` workers, each taking the next list in order; the calling
// thread reports progress and collects the lists strictly in order.
std::vector<DuplicateSet>
compareSideBySide(const std::vector<std::vector<DuplicateCandidate>>& lists,
                  const ProgressHandler& progress, std::stop_token callerStop, int threads) {
    const std::size_t count = lists.size();
    const std::size_t together = filesOpenedTogether(threads);
    std::vector<std::vector<DuplicateSet>> setsOfList(count);
    std::vector<char> finished(count, false);
    std::mutex mutex; // guards `finished`
    std::condition_variable_any changed;
    std::atomic<std::size_t> next{0};
    std::stop_source halt;
    const std::stop_callback forward(callerStop, [&halt] { halt.request_stop(); });
    std::vector<DuplicateSet> result;
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&, stop = halt.get_token()] {
                ContentBuffer buffer;
                for (std::size_t list = next++; list < count && !stop.stop_requested();
                     list = next++) {
                    std::vector<DuplicateSet> sets =
                        compareList(lists[list], together, buffer, stop);
                    if (stop.stop_requested()) {
                        return; // the list may be incomplete: it never counts as finished
                    }
                    std::lock_guard lock(mutex);
                    setsOfList[list] = std::move(sets);
                    finished[list] = true;
                    changed.notify_all();
                }
            });
        }
        const std::stop_token stop = halt.get_token();
        for (std::size_t list = 0; list < count; ++list) {
            if (stopsBeforeList(list, count, progress, stop)) {
                break;
            }
            {
                std::unique_lock lock(mutex);
                if (!changed.wait(lock, stop, [&] { return bool(finished[list]); })) {
                    break;
                }
            }
            std::move(setsOfList[list].begin(), setsOfList[list].end(), std::back_inserter(result));
        }
        halt.request_stop();
    }
    return result;
}

} // namespace

int comparisonThreads(std::size_t files, std::int64_t bytes, int most) {
    const std::size_t byFiles = files / 256;
    const auto byBytes = static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0) >> 25);
    const std::size_t wanted = 1 + std::max(byFiles, byBytes);
    return static_cast<int>(
        std::min<std::size_t>(wanted, static_cast<std::size_t>(std::max(most, 1))));
}

std::vector<DuplicateSet>
compareCandidates(const std::vector<std::vector<DuplicateCandidate>>& lists,
                  const ProgressHandler& progress, std::stop_token stop, int threads) {
    std::size_t files = 0;
    std::int64_t bytes = 0;
    for (const auto& list : lists) {
        files += list.size();
        if (!list.empty()) {
            bytes += static_cast<std::int64_t>(list.size()) * list.front().identity.length;
        }
    }
    threads = std::min(comparisonThreads(files, bytes, threads),
                       static_cast<int>(std::min<std::size_t>(lists.size(), 1'024)));
    if (threads <= 1) {
        return compareInOrder(lists, progress, stop);
    }
    return compareSideBySide(lists, progress, stop, threads);
}

} // namespace ferrow::clutter

#include "host/walker/FileWalker.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <fts.h>
#include <sys/stat.h>

namespace ferrow {
namespace {

using Clock = std::chrono::system_clock;

Clock::time_point wholeSeconds(time_t seconds) {
    return Clock::time_point(std::chrono::seconds(seconds));
}

void fill(FileWalker::Entry& entry, const FTSENT& item) {
    entry.path.assign(item.fts_path, item.fts_pathlen);
    entry.level = static_cast<int>(item.fts_level);
    if (item.fts_statp == nullptr) {
        return;
    }
    const struct stat& info = *item.fts_statp;
    entry.modified = wholeSeconds(info.st_mtim.tv_sec);
    entry.accessed = wholeSeconds(info.st_atim.tv_sec);
    entry.mode = info.st_mode;
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
}

} // namespace

void FileWalker::walk(const std::string& root, const Visitor& visitor, std::stop_token stop) {
    if (root.empty()) {
        return;
    }
    std::string copy = root;
    char* roots[] = {copy.data(), nullptr};
    FTS* tree = ::fts_open(roots, FTS_NOCHDIR | FTS_PHYSICAL | FTS_XDEV, nullptr);
    if (tree == nullptr) {
        return;
    }
    Entry entry;
    FTSENT* item = nullptr;
    while ((item = ::fts_read(tree)) != nullptr) {
        Decision decision = Decision::proceed;
        switch (item->fts_info) {
        case FTS_F:
        case FTS_SL:
        case FTS_SLNONE:
        case FTS_DEFAULT:
            if (item->fts_statp == nullptr) {
                continue;
            }
            fill(entry, *item);
            entry.allocatedSize = static_cast<std::int64_t>(item->fts_statp->st_blocks) * 512;
            decision = visitor(Visit{VisitKind::file, entry});
            break;
        case FTS_D:
            fill(entry, *item);
            entry.allocatedSize = 0;
            decision = visitor(Visit{VisitKind::directoryPre, entry});
            if (decision == Decision::skipChildren) {
                ::fts_set(tree, item, FTS_SKIP);
            }
            break;
        case FTS_DP:
            fill(entry, *item);
            entry.allocatedSize = 0;
            decision = visitor(Visit{VisitKind::directoryPost, entry});
            break;
        default:
            // Unreadable folders, cycles, items without status and errors are passed over.
            continue;
        }
        if (decision == Decision::stop || stop.stop_requested()) {
            break;
        }
    }
    ::fts_close(tree);
}

std::int64_t FileWalker::allocatedSize(const std::string& root, std::stop_token stop) {
    std::int64_t total = 0;
    walk(
        root,
        [&](const Visit& visit) {
            if (visit.kind == VisitKind::file &&
                __builtin_add_overflow(total, visit.entry.allocatedSize, &total)) {
                std::fputs("FileWalker: size beyond 64 bits\n", stderr);
                std::abort();
            }
            return Decision::proceed;
        },
        stop);
    return total;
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
    std::mutex resultMutex;
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t index = next++; index < roots.size(); index = next++) {
            const std::int64_t size = allocatedSize(roots[index], stop);
            std::lock_guard lock(resultMutex);
            result[roots[index]] = size;
        }
    };
    const std::size_t threadCount =
        std::min<std::size_t>(static_cast<std::size_t>(maxConcurrent), roots.size());
    {
        std::vector<std::jthread> threads;
        threads.reserve(threadCount);
        for (std::size_t i = 0; i < threadCount; ++i) {
            threads.emplace_back(worker);
        }
    }
    return result;
}

std::optional<Clock::time_point> FileWalker::modificationDate(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(info.st_mtim.tv_sec) +
        std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

} // namespace ferrow

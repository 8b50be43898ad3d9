#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// The one file-tree walker of the engine: one pass in file-system order over one root, never
// following symbolic links and never leaving the root's device. Sizes are allocated bytes
// (512-byte blocks), never logical lengths.
struct FileWalker {
    // One visited item. For folders only `path`, `level` and the dates are meaningful.
    struct Entry {
        std::string path;               // the root's path, then "/" and the names below it
        std::int64_t allocatedSize = 0; // st_blocks x 512
        std::int64_t length = 0;        // logical length in bytes (0 for folders)
        std::chrono::system_clock::time_point modified; // whole seconds
        std::chrono::system_clock::time_point accessed; // whole seconds
        int level = 0;                                  // 0 for the root
        mode_t mode = 0;         // file type and permission bits as lstat gives them
        std::uint32_t links = 1; // hard links to the item: above 1, other paths reach its data
        dev_t device = 0;
        ino_t inode = 0;
    };

    enum class VisitKind { directoryPre, directoryPost, file };

    struct Visit {
        VisitKind kind;
        const Entry& entry;

        const std::string& path() const { return entry.path; }
        int level() const { return entry.level; }
    };

    enum class Decision { proceed, skipChildren, stop };

    using Visitor = std::function<Decision(const Visit&)>;
    // Whether a folder of this name below the root is worth reading before its visit: false for
    // the folders the visitor will skip, which are then read only if it enters them after all.
    // Called on the reading threads; changes no visit, only the work done ahead.
    using FolderHint = std::function<bool(std::string_view name)>;

    // What a walk tells besides its visits, on the walking thread, between two visits. Either
    // may be empty.
    struct Reports {
        // A folder the walk entered (its pre-order visit answered `proceed`), the root included,
        // that it could not open, or whose names it listed but whose items it could not reach,
        // with the error (an errno value). One it could not open has no post-order visit.
        std::function<void(const Entry& folder, int error)> unreadable;
        // The number of items the walk has listed so far, folders read ahead included, told as
        // they are read: every few thousand items while a large folder is read, and whenever the
        // walk enters a folder. A folder of a million items moves it long before its first visit.
        std::function<void(std::int64_t items)> listed;
    };

    // Walks the tree at `root`, calling the visitor on this thread once per item in walk order:
    // a folder before and after its contents, every other item (regular files, links, sockets,
    // pipes, devices) once. A missing or unreadable root gives no visits. The walk also ends
    // when `stop` is requested.
    static void walk(const std::string& root, const Visitor& visitor, std::stop_token stop = {});
    // The same walk, the same visits, with only the folders `readsAheadOf` answers true for read
    // before the walk reaches them, and the `reports` made.
    static void walkHinted(const std::string& root, const Visitor& visitor,
                           const FolderHint& readsAheadOf, std::stop_token stop = {},
                           const Reports& reports = {});

    // Total allocated bytes of every non-folder item in the tree (the root itself when it is not
    // a folder). A hard-linked file counts once per link visited. Returns the partial total when
    // `stop` is requested.
    static std::int64_t allocatedSize(const std::string& root, std::stop_token stop = {});

    // Allocated sizes of many trees, at most `maxConcurrent` measured at once on threads this
    // call owns; an entry for every path given. A negative limit is a fatal error; 0 measures
    // nothing and returns an empty map.
    static std::map<std::string, std::int64_t> sizes(const std::vector<std::string>& roots,
                                                     int maxConcurrent, std::stop_token stop = {});

    // The content modification date of the item itself, or nothing when it cannot be read.
    static std::optional<std::chrono::system_clock::time_point>
    modificationDate(const std::string& path);
};

} // namespace ferrow

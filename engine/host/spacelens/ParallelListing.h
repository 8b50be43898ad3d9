#pragma once

#include "core/ScanProgress.h"
#include "host/spacelens/SpaceNode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow::walker {
class FolderFd;
} // namespace ferrow::walker

namespace ferrow::spacelens {

// A folder's part of the map before it becomes a node: its size, and its children large enough to
// be drawn.
struct BuiltFolder {
    std::string path;
    std::int64_t size = 0;
    bool open = false; // read in part, or holding a folder read in part
    bool unreadable = false;
    bool linkedBelow = false; // a file with several links lies in it or below it
    std::vector<std::shared_ptr<SpaceNode>> children;
};

// What the map needs of one folder, read on any thread: the bytes of its files with a single link
// (summed, never listed), the files large enough to become nodes, every file with several links
// (which counts once, at its first path in walk order, only known once all is read) and its
// subfolders, each with its position in the folder's listing.
struct FolderRecord {
    enum class State {
        pending,    // never read: the scan stopped first
        listed,     // read whole
        partial,    // read in part: the scan stopped while it was read
        unreadable, // could not be opened
        notEntered, // announced only: another device, or a system folder the map leaves out
    };
    struct File {
        std::uint32_t position = 0;
        std::string name;
        std::int64_t size = 0; // allocated bytes
    };
    struct LinkedFile {
        std::uint32_t position = 0;
        std::string name;
        std::int64_t size = 0;
        dev_t device = 0;
        ino_t inode = 0;
    };
    struct Subfolder {
        std::uint32_t position = 0;
        std::unique_ptr<FolderRecord> record;
    };

    std::string path; // the root as given, then "/" and the names below it
    FolderRecord* parent = nullptr;
    // The parent folder, kept open until this one is opened, when its path is too long to be
    // named at once.
    std::shared_ptr<walker::FolderFd> parentFd;
    dev_t device = 0;
    ino_t inode = 0;
    State state = State::pending;
    std::int64_t singleLinkBytes = 0;    // files with one link, large or small
    std::vector<File> largeFiles;        // files with one link of at least the threshold
    std::vector<LinkedFile> linkedFiles; // files with several links, any size
    std::vector<Subfolder> subfolders;

    // Readings still to finish before the folder counts as read whole: its own and those of the
    // subfolders it enters.
    std::atomic<std::uint32_t> unfinished{1};
    // Set once the folder is read whole when a file with several links lies in it or below it.
    std::atomic<bool> linkedBelow{false};
    // The folder's part of the map, when `ListingOptions::folderRead` made it as soon as the
    // folder was read whole (its subfolders' records may be gone then).
    std::optional<BuiltFolder> built;
};

struct ListingOptions {
    std::int64_t keepThreshold = 0;
    int readers = 2;                     // threads listing folders at most
    std::int64_t progressEvery = 25'000; // files between two progress reports
    // Told on a reader of each folder read whole together with every folder it enters, once,
    // after the folders below it and before the folder above it: unreadable folders included,
    // never a folder read in part or one above a folder the scan stopped before reaching.
    std::function<void(FolderRecord&)> folderRead;
};

// Lists the tree below the folder `root` (whose status reads `device` and `inode`) on up to
// `options.readers` threads this call starts and joins, never following a link, leaving the
// device or entering "/System/Volumes", "/Volumes" and "/dev". Files are counted in each folder's
// listing order; when a count reaches a multiple of `progressEvery`, `progress` is called on the
// calling thread with "N files · <folder below the root>" before that folder's next file is
// counted, so a stop requested then leaves the rest of the folder out. While a folder is still
// being listed, "N items listed · <folder>" is told as its items come in (every few thousand,
// unless a report is already waiting), so a huge folder is seen growing. Once `stop` is requested
// no further folder is read. The root record is `unreadable` when the root cannot be opened.
std::unique_ptr<FolderRecord> listTree(const std::string& root, dev_t device, ino_t inode,
                                       const ListingOptions& options,
                                       const ProgressHandler& progress, std::stop_token stop);

} // namespace ferrow::spacelens

#pragma once

#include "core/ScanProgress.h"
#include "host/walker/FolderReader.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace ferrow::walker {

// What a scan needs of one folder, read on any thread: the bytes of its files with a single link
// (summed, never listed), the files large enough to be kept, every file with several links
// (which counts once, at its first path in walk order, only known once all is read) and its
// subfolders, each with its position in the folder's listing. Walk order (a folder's items in its
// listing order, a subfolder's contents before the items after it) is had by merging the three
// lists by position.
struct FolderRecord {
    enum class State {
        pending,    // never read: the scan stopped first
        listed,     // read whole
        partial,    // read in part: the scan stopped while it was read
        unreadable, // could not be opened
        notEntered, // announced only: another device, or a folder the scan leaves out
    };
    struct File {
        std::uint32_t position = 0;
        std::string name;
        ItemStatus status;

        std::int64_t size() const { return status.blocks * 512; } // allocated bytes
    };
    struct Subfolder {
        std::uint32_t position = 0;
        std::unique_ptr<FolderRecord> record;
    };

    std::string path; // the root as given, then "/" and the names below it
    FolderRecord* parent = nullptr;
    // The parent folder, kept open until this one is opened, when its path is too long to be
    // named at once.
    std::shared_ptr<FolderFd> parentFd;
    dev_t device = 0;
    ino_t inode = 0;
    State state = State::pending;
    // Why the folder could not be read (an errno value): it could not be opened, or its names were
    // listed but its items could not be reached (read without search permission). 0 otherwise.
    int error = 0;
    std::int64_t singleLinkBytes = 0; // files with one link, large or small
    std::vector<File> largeFiles;     // files with one link of at least the threshold
    std::vector<File> linkedFiles;    // files with several links, any size
    std::vector<Subfolder> subfolders;

    // Readings still to finish before the folder counts as read whole: its own and those of the
    // subfolders it enters.
    std::atomic<std::uint32_t> unfinished{1};
    // Set once the folder is read whole when a file with several links lies in it or below it.
    std::atomic<bool> linkedBelow{false};
    // What `ListingOptions::folderRead` made of the folder once it was read whole, for the scan
    // that asked (its subfolders' records may be gone then).
    std::any made;
};

struct ListingOptions {
    std::int64_t keepThreshold = 0;
    int readers = 2;                     // threads listing folders at most
    std::int64_t progressEvery = 25'000; // files between two progress reports
    // Told on a reader of each folder read whole together with every folder it enters, once,
    // after the folders below it and before the folder above it: unreadable folders included,
    // never a folder read in part or one above a folder the scan stopped before reaching.
    std::function<void(FolderRecord&)> folderRead;
    // Whether to enter a subfolder on the root's device (its path, then its name), asked on a
    // reader; one it answers false for is `notEntered`. Without it, every such folder is entered.
    std::function<bool(const std::string& path, std::string_view name)> enters;
    // Told on the calling thread of the items (files and folders) listed so far by every reader:
    // each time the count passes a multiple of `listedBatch`, a huge folder's items included while
    // it is read, and once with the whole count when the listing ends.
    std::function<void(std::int64_t items)> listed;
};

// Lists the tree below the folder `root` (whose status reads `device` and `inode`) on up to
// `options.readers` threads this call starts and joins, never following a link, leaving the
// device or entering the folders `options.enters` refuses. Files are counted in each folder's
// listing order; when a count reaches a multiple of `progressEvery`, `progress` is called on the
// calling thread with "N files · <folder below the root>" before that folder's next file is
// counted, so a stop requested then leaves the rest of the folder out. While a folder is still
// being listed, "N items listed · <folder>" is told as its items come in (every few thousand,
// unless a report is already waiting), so a huge folder is seen growing. Once `stop` is requested
// no further folder is read. The root record is `unreadable` when the root cannot be opened.
std::unique_ptr<FolderRecord> listTree(const std::string& root, dev_t device, ino_t inode,
                                       const ListingOptions& options,
                                       const ProgressHandler& progress, std::stop_token stop);

} // namespace ferrow::walker

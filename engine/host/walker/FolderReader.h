#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace ferrow::walker {

struct FolderJob;

// The status of one item as the walk reports it (never following a link).
struct ItemStatus {
    mode_t mode = 0;
    std::uint32_t links = 1; // hard links to the item
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t blocks = 0;   // 512-byte blocks allocated
    std::int64_t length = 0;   // logical length in bytes
    std::int64_t modified = 0; // whole seconds since 1970
    std::int64_t accessed = 0; // whole seconds since 1970
};

// Reads the status of `name` relative to the folder `folderFd` (or the current folder with
// AT_FDCWD), without following a link or triggering an automount; false when it cannot be read.
bool statusAt(int folderFd, const char* name, ItemStatus& status);

// One item of a folder listing, in the order the file system lists the folder.
struct ListedItem {
    enum class Kind : std::uint8_t {
        file,        // any item that is not a folder
        folder,      // a folder on the walk's device, to be entered
        otherDevice, // a folder on another device: announced, never entered
        passedOver,  // a folder closing a cycle or a path too long to name: no visit
    };
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    Kind kind = Kind::file;
    ItemStatus status;
    std::shared_ptr<FolderJob> job; // how to read the folder, for `folder` items
};

// Everything listed in one folder, with every item's status.
struct FolderListing {
    bool readable = false; // false when the folder could not be opened
    // Why the folder could not be read (an errno value): it could not be opened, or its names
    // were listed but the items could not be reached (read without search permission). 0 when
    // it was read.
    int error = 0;
    std::string names; // every name, each followed by a NUL
    std::vector<ListedItem> items;

    std::string_view name(const ListedItem& item) const {
        return {names.data() + item.nameOffset, item.nameLength};
    }
    const char* cName(const ListedItem& item) const { return names.data() + item.nameOffset; }
    // Bytes held, for the read-ahead budget.
    std::size_t footprint() const;
};

// Opens the folder `name` relative to `parentFd` (or AT_FDCWD) for listing, never following a
// link; -1 when it cannot be opened.
int openFolder(int parentFd, const char* name);

// Opens the folder at `path` for listing, never following a link at its end, however long the
// path: one too long to be named at once is opened by its longest leading part that can be, then
// one folder at a time below it, never following a link there. -1 (with errno set) when it cannot
// be opened.
int openFolderAtPath(const std::string& path);

// An open folder kept for opening its subfolders relative to it; closed with the last user.
// `openCount` counts the folders kept this way, so that their number can be bounded.
class FolderFd {
public:
    FolderFd(int fd, std::atomic<int>& openCount);
    ~FolderFd();
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
    std::atomic<int>& openCount_;
};

// Told, on the listing thread, of the items a listing has taken so far: with the number taken
// since the last call, once `listedBatch` items were taken and once more when the listing ends
// (when it took any), so that a huge folder is seen growing at no cost per item.
using ListedItems = std::function<void(std::size_t items)>;
inline constexpr std::size_t listedBatch = 4096;

// Told of one item of a folder as it is listed: its name (NUL-terminated in place) and status.
// Answers false to end the listing there.
using ItemVisitor = std::function<bool(std::string_view name, const ItemStatus& status)>;

// Lists the open folder with getdents64, reads each item's status relative to it and hands the
// item to `visit` at once, keeping nothing. Items whose status cannot be read are left out; "."
// and ".." never appear. Answers 0, or EACCES or EPERM when an item's status was refused (its
// names were listed but the items could not be reached: read without search permission).
int visitFolder(int folderFd, const ItemVisitor& visit);

// Lists the open folder with getdents64 and reads each item's status relative to it. Items whose
// status cannot be read are left out (the listing's `error` says when access was refused); "."
// and ".." never appear. Marks the listing readable. Ends early, with part of the folder, once
// `abandon` is set (checked before the listing and after each item). `folderLength` is the folder's
// own length as its status gave it (0 when unknown): room for about as many items as it suggests is
// made at once, rather than grown item by item. `listed`, when given, hears of the items taken in
// batches.
void listFolder(int folderFd, FolderListing& listing, const std::atomic<bool>& abandon,
                std::int64_t folderLength = 0, const ListedItems& listed = {});

} // namespace ferrow::walker

#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace ferrow::platform {

// One freedesktop.org Trash directory: trashed items live in `files`, their ".trashinfo"
// descriptions in `info`.
struct TrashFolder {
    std::string directory; // "$XDG_DATA_HOME/Trash", "$topdir/.Trash/$uid" or "$topdir/.Trash-$uid"
    std::string files;     // directory + "/files"
    std::string info;      // directory + "/info"
    std::string topdir;    // the volume's root; empty for the home Trash
    bool isHome = false;
};

// Every Trash folder of the user, in this order: the home Trash (always listed, even when it does
// not exist yet), then for each mounted volume of the environment, in its order, its
// "$topdir/.Trash/$uid" (only when ".Trash" is a sticky folder, not a link, and the user's folder
// in it is a folder of the user's) and its "$topdir/.Trash-$uid" (only when it is a folder of the
// user's, not a link). The one list the Trash summary, emptying, the Trash junk rule and the
// removal gate share.
std::vector<TrashFolder> trashFolders();

// Why a Trash folder may not be used: its directory, its `files` or its `info` folder is a link,
// no folder, or not the user's, or could not be looked at.
struct TrashFolderFault {
    enum class Kind { link, notFolder, notOwned, unreadable };

    Kind kind = Kind::unreadable;
    std::string path;      // the folder at fault
    std::error_code error; // for `unreadable`: why it could not be looked at

    // What a call that refuses the folder returns: ELOOP, ENOTDIR, EACCES, or `error`.
    std::error_code asError() const;
};

// The one check of a Trash folder before anything is listed, measured, emptied or deleted from
// it, put back from it or moved into it: its directory, `files` and `info` must each be a folder
// of the user `uid`, judged on the folder itself, never on what a link leads to. A folder that
// does not exist yet passes (it holds nothing). The first fault met, in that order.
[[nodiscard]] std::optional<TrashFolderFault> trashFolderFault(const TrashFolder& folder,
                                                               uid_t uid);

// Where a path lies in the Trash, for deleting its item for good or putting it back.
struct TrashHolding {
    enum class Kind {
        held,          // strictly inside `folder.files`, nothing on the way a link
        outside,       // not strictly inside the `files` folder of any Trash folder of the user
        folderRefused, // inside the `files` folder of a Trash folder that is refused: `fault`
        linkOnTheWay,  // something between `folder.files` and the item is a link
    };

    Kind kind = Kind::outside;
    TrashFolder folder;                    // the Trash folder the path names, unless `outside`
    std::optional<TrashFolderFault> fault; // for `folderRefused`
    std::string below; // unless `outside`: the item's path below `folder.files` ("a/b.txt")
};

// Where the item at `path` lies in the Trash, judged on the path as written: an absolute path
// without ".." components that begins with one of the `files` folders of `trashFolders()` (empty
// and "." components aside) and names something below it. The Trash folder must pass
// `trashFolderFault`, and nothing from its `files` folder down to the item's parent may be a
// link; the item itself may be a link. A path that reaches the Trash through a
// link, or an item by its real path elsewhere, is `outside`.
TrashHolding trashHolding(const std::string& path);

// The Trash folder holding the item at `path` when `trashHolding` finds it held; nothing for any
// other path (the `files` folder itself included).
std::optional<TrashFolder> trashFolderHolding(const std::string& path);

// Removes the ".trashinfo" of an item that lies directly in a Trash folder's `files` folder (or
// did, before it was moved out or deleted), judged as `trashHolding` judges it. Does nothing for
// any other path.
void removeTrashInfo(const std::string& location);

} // namespace ferrow::platform

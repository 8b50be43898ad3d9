#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The Trash folder whose `files` folder holds the item, directly or deeper: the item's path must
// be absolute, hold no ".." component, and the real path of its parent must lie inside the real
// path of one of the `files` folders. Nothing for any other path (the `files` folder itself
// included).
std::optional<TrashFolder> trashFolderHolding(const std::string& path);

// Removes the ".trashinfo" of an item that lies directly in a Trash folder's `files` folder (or
// did, before it was moved out or deleted). Does nothing for any other path.
void removeTrashInfo(const std::string& location);

} // namespace ferrow::platform

#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace ferrow::platform {

// Where a trashed item went.
struct TrashedItem {
    std::string location;     // the item inside the Trash folder's `files` folder
    std::string infoFile;     // its ".trashinfo"
    std::string deletionDate; // the DeletionDate its ".trashinfo" records
};

// Moves the item at the absolute path `path` to the freedesktop.org Trash of its file system and
// reports where it went. An item on the home folder's file system goes to the home Trash; one on
// another volume goes to "$topdir/.Trash/$uid" (when ".Trash" is a sticky folder and not a link)
// or else "$topdir/.Trash-$uid", created when missing. The ".trashinfo" (percent-encoded Path,
// DeletionDate) is written before the item moves; a name already taken in the Trash gets a
// numbered variant ("report.2.pdf"). The item itself is never followed when it is a link, never
// copied and never deleted: on any failure it stays where it was, nothing is left behind in the
// Trash, and the error is returned.
[[nodiscard]] std::optional<TrashedItem> moveToTrash(const std::string& path,
                                                     std::error_code& error);

// The name of the `attempt`-th candidate for an item named `name` in the Trash: the name itself
// for attempt 1, else the number inserted before the extension ("report.2.pdf"); shortened when
// needed so that the name with ".trashinfo" fits a file name.
std::string trashName(const std::string& name, int attempt);

} // namespace ferrow::platform

/*
 * Lists a Trash folder's items. The `files` folder is opened by descriptor inside the Trash
 * directory and read, and its names are joined back onto the `files` path. Refused folders and the
 * file manager's bookkeeping names are left out.
 */
#include "host/trashbin/TrashListing.h"

#include "core/Paths.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/OpenFolder.h"

namespace ferrow {

std::optional<std::vector<std::string>> trashEntryNames(const platform::TrashFolder& folder) {
    std::error_code error;
    const platform::UniqueFd directory = platform::openFolder(folder.directory, error);
    const platform::UniqueFd files =
        directory ? platform::openSubfolder(directory.get(), "files", error) : platform::UniqueFd();
    if (!files) {
        // The error comes from whichever open failed, so a missing Trash directory and a missing
        // `files` folder both read as an empty Trash.
        if (error == std::errc::no_such_file_or_directory) {
            return std::vector<std::string>{};
        }
        return std::nullopt;
    }
    platform::FolderListing listing = platform::listFolder(files.get());
    if (listing.error) {
        return std::nullopt;
    }
    return std::move(listing.names);
}

std::optional<std::vector<std::string>> trashItemsOf(const platform::TrashFolder& folder,
                                                     uid_t uid) {
    if (platform::trashFolderFault(folder, uid)) {
        return std::nullopt;
    }
    const auto names = trashEntryNames(folder);
    if (!names) {
        return std::nullopt;
    }
    std::vector<std::string> items;
    items.reserve(names->size());
    for (const std::string& name : *names) {
        // Only these two exact names are dropped; every other hidden item is kept.
        if (name != ".DS_Store" && name != ".localized") {
            items.push_back(paths::appending(folder.files, name));
        }
    }
    return items;
}

} // namespace ferrow

#include "host/trashbin/TrashListing.h"

#include "platform/fs/FolderListing.h"

#include <cerrno>

namespace ferrow {

std::optional<std::vector<std::string>> trashEntryNames(const std::string& files) {
    platform::FolderListing listing = platform::listFolder(files);
    if (listing.error == std::errc::no_such_file_or_directory) {
        return std::vector<std::string>{};
    }
    if (listing.error) {
        return std::nullopt;
    }
    return std::move(listing.names);
}

} // namespace ferrow

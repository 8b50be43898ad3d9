/*
 * Lists a folder's names from a path or from an open descriptor. Both routes end in one reader
 * that skips "." and "..", and records any read error next to the names read up to then.
 */
#include "platform/fs/FolderListing.h"

#include <cerrno>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

std::error_code lastError() {
    return {errno, std::system_category()};
}

struct StreamCloser {
    void operator()(DIR* stream) const { ::closedir(stream); }
};

FolderListing read(DIR* opened) {
    FolderListing listing;
    if (opened == nullptr) {
        listing.error = lastError();
        return listing;
    }
    const std::unique_ptr<DIR, StreamCloser> stream(opened);
    // readdir returns null both at the end and on an error, so errno is cleared first; only a
    // nonzero errno afterwards marks a failure.
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            listing.names.emplace_back(name);
        }
    }
    if (errno != 0) {
        listing.error = lastError();
    }
    return listing;
}

} // namespace

FolderListing listFolder(const std::string& path) {
    return read(::opendir(path.c_str()));
}

FolderListing listFolder(int folder) {
    // The stream takes a descriptor of its own, so the caller's stays open where it was.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        return {{}, lastError()};
    }
    DIR* stream = ::fdopendir(own);
    if (stream == nullptr) {
        // errno is taken before close, which may change it.
        const std::error_code error = lastError();
        ::close(own);
        return {{}, error};
    }
    return read(stream);
}

} // namespace ferrow::platform

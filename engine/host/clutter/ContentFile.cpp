/*
 * Opens a file for reading its content without following a last-component link, and, when the
 * walk's identity is given, accepts it only if the opened file still has that device, inode and
 * length. Reads forward to `platform::RegularFile`: a failed read becomes -1, and a positioned
 * read that ends early counts as a failure.
 */
#include "host/clutter/ContentFile.h"

#include "platform/fs/OpenFolder.h"

#include <climits>
#include <system_error>

#include <fcntl.h>

namespace ferrow::clutter {

namespace {

// A path too long to be named at once is opened relative to its folder, which is opened one folder
// at a time.
std::optional<platform::RegularFile> openContent(const std::string& path) {
    // Paths under PATH_MAX are opened in one call; longer ones go through `openParent`, which
    // fills `name` with the last component and returns a descriptor of its folder.
    if (path.size() < PATH_MAX) {
        return platform::RegularFile::open(path, platform::LastLink::refuse);
    }
    std::string name;
    std::error_code error;
    const platform::UniqueFd folder = platform::openParent(path, name, error);
    // The reason for failing is dropped: the caller only learns that the file could not be opened.
    if (!folder) {
        return std::nullopt;
    }
    return platform::RegularFile::openAt(folder.get(), name, platform::LastLink::refuse);
}

} // namespace

std::optional<ContentFile> ContentFile::open(const std::string& path,
                                             const std::optional<FileIdentity>& expected) {
    auto file = openContent(path);
    if (!file) {
        return std::nullopt;
    }
    const struct stat& info = file->status();
    // The check uses the status of the descriptor already open, so a file swapped after the walk
    // is refused.
    if (expected && (info.st_dev != expected->device || info.st_ino != expected->inode ||
                     file->size() != expected->length)) {
        return std::nullopt;
    }
    return ContentFile(std::move(*file));
}

std::int64_t ContentFile::read(void* buffer, std::size_t size) {
    const std::optional<std::size_t> count = file_.read(buffer, size);
    return count ? static_cast<std::int64_t>(*count) : -1;
}

bool ContentFile::readExactly(void* buffer, std::size_t size, std::int64_t offset) {
    std::size_t got = 0;
    // A short read fails even without an error, so callers never see a partly filled buffer as
    // valid.
    return file_.readAt(offset, buffer, size, got) && got == size;
}

void ContentFile::adviseSequential() {
    ::posix_fadvise(file_.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

} // namespace ferrow::clutter

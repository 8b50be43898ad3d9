#include "host/clutter/ContentFile.h"

#include <fcntl.h>

namespace ferrow::clutter {

std::optional<ContentFile> ContentFile::open(const std::string& path,
                                             const std::optional<FileIdentity>& expected) {
    auto file = platform::RegularFile::open(path, platform::LastLink::refuse);
    if (!file) {
        return std::nullopt;
    }
    const struct stat& info = file->status();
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
    return file_.readAt(offset, buffer, size, got) && got == size;
}

void ContentFile::adviseSequential() {
    ::posix_fadvise(file_.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

} // namespace ferrow::clutter

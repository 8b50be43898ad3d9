#include "host/clutter/ContentFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ferrow::clutter {
namespace {

int openForContent(const std::string& path) {
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags | O_NOATIME);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == EPERM) {
        // Only the owner (or a privileged process) may read without touching the access time.
        do {
            descriptor = ::open(path.c_str(), flags);
        } while (descriptor < 0 && errno == EINTR);
    }
    return descriptor;
}

} // namespace

std::optional<ContentFile> ContentFile::open(const std::string& path,
                                             const std::optional<FileIdentity>& expected) {
    const int descriptor = openForContent(path);
    if (descriptor < 0) {
        return std::nullopt;
    }
    ContentFile file(descriptor, 0);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    file.length_ = static_cast<std::int64_t>(info.st_size);
    if (expected && (info.st_dev != expected->device || info.st_ino != expected->inode ||
                     file.length_ != expected->length)) {
        return std::nullopt;
    }
    return file;
}

ContentFile::ContentFile(ContentFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), length_(other.length_) {}

ContentFile& ContentFile::operator=(ContentFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        length_ = other.length_;
    }
    return *this;
}

ContentFile::~ContentFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // a failure to close a file only read changes nothing
    }
}

std::int64_t ContentFile::read(void* buffer, std::size_t size) {
    ssize_t count = -1;
    do {
        count = ::read(descriptor_, buffer, size);
    } while (count < 0 && errno == EINTR);
    return static_cast<std::int64_t>(count);
}

bool ContentFile::readExactly(void* buffer, std::size_t size, std::int64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t count = ::pread(descriptor_, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += count;
    }
    return true;
}

void ContentFile::adviseSequential() {
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void ContentFile::adviseWillNeed(std::int64_t offset, std::int64_t length) {
    ::posix_fadvise(descriptor_, static_cast<off_t>(offset), static_cast<off_t>(length),
                    POSIX_FADV_WILLNEED);
}

} // namespace ferrow::clutter

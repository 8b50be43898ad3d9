#include "platform/fs/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

int openWith(int folder, const std::string& path, int flags) {
    int descriptor = -1;
    do {
        descriptor = ::openat(folder, path.c_str(), flags);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Opens without blocking on a pipe or device (whose type is checked once it is open), and without
// touching the access time where the file's owner allows it.
int openForReading(int folder, const std::string& path, LastLink lastLink) {
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (lastLink == LastLink::refuse) {
        flags |= O_NOFOLLOW;
    }
    const int descriptor = openWith(folder, path, flags | O_NOATIME);
    // Only the owner (or a privileged process) may read without touching the access time.
    return descriptor < 0 && errno == EPERM ? openWith(folder, path, flags) : descriptor;
}

// Up to `limit` bytes from the current position to the end of the file; nothing on an error.
std::optional<std::string> readUpTo(RegularFile& file, std::size_t limit) {
    constexpr std::size_t chunk = 64 * 1024;
    std::string text;
    // The reported size is a hint only: kernel files report 0, and a file may grow meanwhile.
    text.reserve(std::min(limit, static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0))));
    while (text.size() < limit) {
        const std::size_t filled = text.size();
        text.resize(filled + std::min(chunk, limit - filled));
        const std::optional<std::size_t> got =
            file.read(text.data() + filled, text.size() - filled);
        if (!got) {
            return std::nullopt;
        }
        text.resize(filled + *got);
        if (*got == 0) {
            break;
        }
    }
    return text;
}

} // namespace

std::optional<RegularFile> RegularFile::open(const std::string& path, LastLink lastLink) {
    return openAt(AT_FDCWD, path, lastLink);
}

std::optional<RegularFile> RegularFile::openAt(int folder, const std::string& name,
                                               LastLink lastLink) {
    const int descriptor = openForReading(folder, name, lastLink);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return RegularFile(descriptor, status);
}

RegularFile::RegularFile(int descriptor, const struct stat& status)
    : descriptor_(descriptor), status_(status) {}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), status_(other.status_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        status_ = other.status_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // a failure to close a file only read changes nothing
    }
}

std::optional<std::size_t> RegularFile::read(void* buffer, std::size_t length) {
    ssize_t count = -1;
    do {
        count = ::read(descriptor_, buffer, length);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(count);
}

bool RegularFile::readAt(std::int64_t offset, void* buffer, std::size_t length,
                         std::size_t& got) const {
    got = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (got < length) {
        const ssize_t count = ::pread(descriptor_, bytes + got, length - got,
                                      static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    return true;
}

std::string RegularFile::readPrefix(std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    if (!readAt(0, bytes.data(), length, got)) {
        return {};
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           LastLink lastLink) {
    auto file = RegularFile::open(path, lastLink);
    if (!file || static_cast<std::uint64_t>(file->size()) > maxBytes) {
        return std::nullopt;
    }
    // One byte past the limit tells a file that grew beyond it since it was measured.
    const std::size_t limit =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    auto text = readUpTo(*file, limit);
    if (!text || text->size() > maxBytes) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readRegularFilePrefix(const std::string& path, std::size_t maxBytes,
                                                 LastLink lastLink) {
    auto file = RegularFile::open(path, lastLink);
    if (!file) {
        return std::nullopt;
    }
    return readUpTo(*file, maxBytes);
}

} // namespace ferrow::platform

/*
 * Wraps a read-only descriptor of a regular file; open() checks the type on the opened descriptor,
 * so the path cannot be swapped between check and open. Moves hand the descriptor over and leave
 * -1 behind, so only one object closes it. Reads go by position and never move the descriptor's
 * file offset.
 */
#include "platform/photolib/RegularFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace ferrow::platform {

std::optional<RegularFile> RegularFile::open(const std::string& path) {
    // O_NOFOLLOW makes a link in the last component fail to open, and O_NONBLOCK keeps a FIFO from
    // blocking before fstat turns it away.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const int descriptor = ::open(path.c_str(), flags);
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
        ::close(descriptor_);
    }
}

bool RegularFile::readAt(std::int64_t offset, void* buffer, std::size_t length,
                         std::size_t& got) const {
    got = 0;
    auto* bytes = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so it is repeated; EINTR is retried and 0 (end of
    // file) stops early: 20 bytes asked at offset 4 of a 10-byte file give got = 6 and true.
    while (got < length) {
        const ssize_t count = ::pread(descriptor_, bytes + got, length - got,
                                      static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // got still counts the bytes read before the error.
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
        // An error is not told apart from an empty file.
        return {};
    }
    bytes.resize(got);
    return bytes;
}

} // namespace ferrow::platform

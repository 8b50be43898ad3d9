#include "platform/fs/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ferrow::platform {

std::optional<FileLock> FileLock::acquire(const std::string& path, std::error_code& error) {
    UniqueFd file(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!file) {
        error.assign(errno, std::system_category());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error.assign(errno, std::system_category());
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    int locked = 0;
    do {
        locked = ::flock(file.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error.assign(errno, std::system_category());
        return std::nullopt;
    }
    error.clear();
    return FileLock(std::move(file));
}

} // namespace ferrow::platform

/*
 * Takes an exclusive flock on a lock file it opens or creates, polling without blocking until the
 * lock is ours or the patience has run out. The open descriptor then moves into the FileLock,
 * whose lifetime is the lock's.
 */
#include "platform/fs/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ferrow::platform {

std::optional<FileLock> FileLock::acquire(const std::string& path,
                                          std::chrono::milliseconds patience,
                                          std::error_code& error) {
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
    // Asked again and again without blocking, so that the wait has an end.
    constexpr std::chrono::milliseconds pollInterval(20);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // A patience of zero gives a single try; on timeout the error is EWOULDBLOCK from the last
        // try.
        if (errno != EWOULDBLOCK || now >= deadline) {
            error.assign(errno, std::system_category());
            return std::nullopt;
        }
        // The last sleep is cut to the time left: with 50 ms of patience the waits are 20, 20 and
        // 10 ms.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pollInterval, deadline - now));
    }
    error.clear();
    return FileLock(std::move(file));
}

} // namespace ferrow::platform

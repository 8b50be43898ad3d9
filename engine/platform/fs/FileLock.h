#pragma once

#include "platform/fs/UniqueFd.h"

#include <optional>
#include <string>
#include <system_error>

namespace ferrow::platform {

// An exclusive lock held on a lock file, shared with every process (and every open of the file)
// that locks the same file: several processes writing one file take turns through it. Held
// until the object goes; the lock file itself stays, empty, for the next writer.
class FileLock {
public:
    // Opens the lock file at `path`, making it (mode 0600) when missing, and waits until the lock
    // is ours. Nothing, with the error, when the path cannot be opened or is no regular file (a
    // link, folder or pipe put in its place is neither followed nor waited on), or the lock
    // cannot be taken.
    [[nodiscard]] static std::optional<FileLock> acquire(const std::string& path,
                                                         std::error_code& error);

private:
    explicit FileLock(UniqueFd file) : file_(std::move(file)) {}

    // Closing the file gives the lock up.
    UniqueFd file_;
};

} // namespace ferrow::platform

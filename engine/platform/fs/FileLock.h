#pragma once

#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>
#include <system_error>

namespace ferrow::platform {

// An exclusive lock held on a lock file, shared with every process (and every open of the file)
// that locks the same file: several processes writing one file take turns through it. Held
// until the object goes; the lock file itself stays, empty, for the next writer.
class FileLock {
public:
    // Opens the lock file at `path`, making it (mode 0600) when missing, and waits up to
    // `patience` for the lock to be ours: a holder that never lets go (a stopped process) is not
    // waited on for ever. Nothing, with the error, when the path cannot be opened or is no regular
    // file (a link, folder or pipe put in its place is neither followed nor waited on), or the
    // lock cannot be taken; `std::errc::resource_unavailable_try_again` when another holds it
    // still once `patience` has passed.
    [[nodiscard]] static std::optional<FileLock>
    acquire(const std::string& path, std::chrono::milliseconds patience, std::error_code& error);

private:
    explicit FileLock(UniqueFd file) : file_(std::move(file)) {}

    // Closing the file gives the lock up.
    UniqueFd file_;
};

} // namespace ferrow::platform

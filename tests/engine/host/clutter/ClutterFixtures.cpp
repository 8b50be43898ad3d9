/*
 * Filesystem helpers shared by the clutter tests. They create files of a set allocated size, set
 * and read file times, build a cached folder of many empty files, and run a check in a child
 * process under another user id. allocateFile, setFileTimes and accessTime throw
 * std::runtime_error naming the path when a system call fails, so a broken fixture stops the test
 * rather than skewing its result.
 */
#include "ClutterFixtures.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow::testsupport {
namespace {

// Splits a time point into whole seconds and the nanosecond rest, as utimensat wants. Flooring
// keeps the rest non-negative before the epoch: -1.5 s becomes {-2 s, 500,000,000 ns}.
timespec stampOf(std::chrono::system_clock::time_point when) {
    const auto since = when.time_since_epoch();
    const auto whole = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - whole);
    return timespec{static_cast<time_t>(whole.count()), static_cast<long>(nanos.count())};
}

} // namespace

void allocateFile(const std::string& path, std::int64_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    // posix_fallocate returns its error number instead of setting errno, so strerror takes that
    // result. Zero bytes skip the call and leave the truncated file empty.
    const int failure = bytes > 0 ? ::posix_fallocate(descriptor, 0, bytes) : 0;
    ::close(descriptor);
    if (failure != 0) {
        throw std::runtime_error("cannot allocate " + path + ": " + std::strerror(failure));
    }
}

void setFileTimes(const std::string& path, std::chrono::system_clock::time_point modified,
                  std::chrono::system_clock::time_point accessed) {
    // utimensat takes the access time first and the modification time second, the reverse of this
    // function's parameters.
    const std::array<timespec, 2> times{stampOf(accessed), stampOf(modified)};
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than its target.
    if (::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("cannot set times of " + path + ": " + std::strerror(errno));
    }
}

std::chrono::system_clock::time_point accessTime(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_atim.tv_sec) +
            std::chrono::nanoseconds(info.st_atim.tv_nsec)));
}

const std::string& folderOfEmptyFiles(int count) {
    // One folder per count, kept for the whole process, so later tests asking for the same count
    // reuse the files rather than create tens of thousands again. The map owns each TempDir, so
    // the returned reference stays valid.
    static std::map<int, std::unique_ptr<TempDir>> folders;
    auto& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<TempDir>();
        for (int i = 0; i < count; ++i) {
            // Files are spread over subfolders of 1000: d0 holds f0 to f999, d1 holds f1000 to
            // f1999. Each subfolder is made when its first index, a multiple of 1000, comes up.
            const std::string sub = folder->path() + "/d" + std::to_string(i / 1000);
            if (i % 1000 == 0) {
                makeDirs(sub);
            }
            const int descriptor = ::open((sub + "/f" + std::to_string(i)).c_str(),
                                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (descriptor < 0) {
                throw std::runtime_error("cannot create a file in " + sub);
            }
            ::close(descriptor);
        }
    }
    return folder->path();
}

bool runAsNobody(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed before the user, since an unprivileged process can no longer change
        // its group. A failed change or a false body gives exit status 1, and _exit skips the
        // parent's atexit handlers in the child.
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // False if fork failed, if waiting failed, or if the child did not exit normally with status
    // 0.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace ferrow::testsupport

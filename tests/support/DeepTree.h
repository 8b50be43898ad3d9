#pragma once

// A folder nested thousands of levels deep: deeper than a path can name and than a process may
// keep folders open at the usual limit of open files.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::testsupport {

// Makes the folder `path` (its parent must exist) and `levels` folders "d" nested below it, with
// a small file "f" beside each subfolder and one at the bottom. Removed with everything in it
// when the object goes, if still there.
class DeepTree {
public:
    DeepTree(std::string path, int levels) : path_(std::move(path)) {
        if (::mkdir(path_.c_str(), 0755) != 0) {
            throw std::runtime_error("cannot make " + path_);
        }
        int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; folder >= 0; ++level) {
            const int file = ::openat(folder, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            struct stat info {};
            const bool written =
                file >= 0 && ::write(file, "deep", 4) == 4 && ::fstat(file, &info) == 0;
            if (file >= 0) {
                ::close(file);
            }
            if (!written) {
                ::close(folder);
                throw std::runtime_error("cannot write a file in " + path_);
            }
            allocated_ += static_cast<std::int64_t>(info.st_blocks) * 512;
            ++files_;
            if (level == levels) {
                break;
            }
            if (::mkdirat(folder, "d", 0755) != 0) {
                ::close(folder);
                throw std::runtime_error("cannot make a folder in " + path_);
            }
            const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = next;
        }
        if (folder < 0) {
            throw std::runtime_error("cannot open a folder in " + path_);
        }
        ::close(folder);
    }
    ~DeepTree() {
        struct stat info {};
        if (::lstat(path_.c_str(), &info) == 0) {
            // Too deep for a path walk: the system's own remover walks it relative to folders.
            const std::string command = "rm -rf -- '" + path_ + "'";
            [[maybe_unused]] const int status = std::system(command.c_str());
        }
    }
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    const std::string& path() const { return path_; }
    // Allocated bytes of its files, as each was measured when written.
    std::int64_t allocated() const { return allocated_; }
    int files() const { return files_; }

private:
    std::string path_;
    std::int64_t allocated_ = 0;
    int files_ = 0;
};

// Lowers this process's limit of open files for the lifetime of the object.
class LoweredOpenFileLimit {
public:
    explicit LoweredOpenFileLimit(rlim_t limit) {
        if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) {
            throw std::runtime_error("cannot read the limit of open files");
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) {
            throw std::runtime_error("cannot lower the limit of open files");
        }
    }
    ~LoweredOpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    LoweredOpenFileLimit(const LoweredOpenFileLimit&) = delete;
    LoweredOpenFileLimit& operator=(const LoweredOpenFileLimit&) = delete;

private:
    rlimit saved_{};
};

} // namespace ferrow::testsupport

/*
 * Gives tests a throwaway folder and file helpers around it. TempDir makes a unique folder with
 * mkdtemp and clears it through removeTree on destruction. The write helpers create missing
 * parents, truncate, and throw on failure, as setTimes does. removeTree and allocatedBytes swallow
 * errors, while runShell reports through test assertions.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow::testsupport {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "brimvale-fixture-XXXXXX").string();
    // mkdtemp rewrites the six X in place, so the pattern needs a writable, zero-ended copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Throwing here means no TempDir exists with an empty path for the destructor to remove.
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error(std::string("mkdtemp failed: ") + std::strerror(errno));
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    removeTree(path_);
}

std::string TempDir::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

void makeDirs(const std::string& path) {
    fs::create_directories(path);
}

void writeFile(const std::string& path, std::string_view contents) {
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void writeFileOfSize(const std::string& path, std::int64_t size) {
    // Size 30 gives the alphabet followed by "abcd", since the index wraps at 26.
    std::string contents(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<char>('a' + (i % 26));
    }
    writeFile(path, contents);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void setTimes(const std::string& path, std::chrono::system_clock::time_point when) {
    const auto since = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    // A time 1.25 s after the epoch gives 1 second and 250000000 nanoseconds.
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    const timespec stamp{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
    const std::array<timespec, 2> times{stamp, stamp};
    if (::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("cannot set times of " + path + ": " + std::strerror(errno));
    }
}

void removeTree(const std::string& path) {
    std::error_code error;
    // symlink_status counts a dangling link as present and never follows a link into its target.
    if (!fs::exists(fs::symlink_status(path, error))) {
        return;
    }
    // Folders made unreadable by a test must be opened up again before they can be removed.
    if (fs::is_directory(fs::symlink_status(path, error))) {
        ::chmod(path.c_str(), 0700);
        // Each folder is opened up as it is visited, before the iterator descends into it on the
        // next increment; the first error ends the walk.
        for (auto it = fs::recursive_directory_iterator(
                 path, fs::directory_options::skip_permission_denied, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (error) {
                break;
            }
            if (it->is_directory(error) && !it->is_symlink(error)) {
                ::chmod(it->path().c_str(), 0700);
            }
        }
    }
    // Errors are ignored, so a tree that cannot be fully removed stays in part.
    fs::remove_all(path, error);
}

std::int64_t allocatedBytes(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return -1;
    }
    // st_blocks counts 512-byte units whatever the block size, so 8 blocks give 4096.
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

std::string runShell(const std::string& commandLine) {
    std::string output;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run: " << commandLine;
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, so exit code 1 shows as 256; the output is returned either way.
    EXPECT_EQ(status, 0) << "command failed: " << commandLine;
    return output;
}

} // namespace ferrow::testsupport

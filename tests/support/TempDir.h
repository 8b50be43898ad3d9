#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferrow::testsupport {

// A temporary folder that is removed with everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of a name below the folder ("a/b.txt" gives "<root>/a/b.txt").
    std::string operator/(std::string_view relative) const;

private:
    std::string path_;
};

// Creates the file with the given contents, making every missing parent folder.
void writeFile(const std::string& path, std::string_view contents);
// Creates the file with `size` bytes of a repeating pattern.
void writeFileOfSize(const std::string& path, std::int64_t size);
std::string readFile(const std::string& path);
void makeDirs(const std::string& path);
// Sets both access and modification time of a path (not following links).
void setTimes(const std::string& path, std::chrono::system_clock::time_point when);
// Removes a tree, first making every folder in it writable and searchable.
void removeTree(const std::string& path);
// Allocated bytes of one item (st_blocks x 512, not following links).
std::int64_t allocatedBytes(const std::string& path);

// The temporary home this test process runs in (HOME and the XDG folders point inside it).
const std::string& testHome();

// Runs a shell command line and returns its standard output; fails the test on a non-zero exit.
std::string runShell(const std::string& commandLine);

} // namespace ferrow::testsupport

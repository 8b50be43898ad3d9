#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace ferrow::testsupport {

// Creates a file whose `bytes` are allocated on disk without being written (quick for large
// sizes); missing parent folders are made.
void allocateFile(const std::string& path, std::int64_t bytes);
// Sets the modification and access times of a path separately (not following links).
void setFileTimes(const std::string& path, std::chrono::system_clock::time_point modified,
                  std::chrono::system_clock::time_point accessed);
// The access time of a path, to the nanosecond.
std::chrono::system_clock::time_point accessTime(const std::string& path);

// A folder of `count` empty files, built once per process and shared by the tests that count.
const std::string& folderOfEmptyFiles(int count);

// Runs `body` in a child process as the unprivileged user "nobody" and returns whether it
// returned true. Only possible when the tests run as root.
bool runAsNobody(const std::function<bool()>& body);

} // namespace ferrow::testsupport

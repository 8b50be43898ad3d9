#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

namespace ferrow::testsupport {

// One process of a captured process folder, as the tests write it.
struct FakeProcess {
    pid_t pid = 0;
    pid_t parent = 1;
    pid_t group = 1; // the process group
    std::string name = "proc";
    std::uint64_t startTime = 1000;
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    char state = 'S';
    std::string executable{}; // the exe link's target; none when empty
    std::string cgroup = "/user.slice/user-1000.slice/session-2.scope";
    std::int64_t anonymousKiB = 1024;
    std::int64_t sharedKiB = 0;
    std::int64_t swapKiB = 0;
    std::string
        environ{}; // the environ file's text ("NAME=value" entries, NUL-ended); none when empty
    std::string commandLine{}; // the cmdline file's text (NUL-ended arguments); none when empty
};

// Writes the stat, status and cgroup files, the environ and cmdline files and the exe link of
// `process` below `procRoot`.
void writeFakeProcess(const std::string& procRoot, const FakeProcess& process);

} // namespace ferrow::testsupport

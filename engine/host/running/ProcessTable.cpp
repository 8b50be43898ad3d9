#include "host/running/ProcessTable.h"

#include "host/running/ProcessReader.h"
#include "platform/Environment.h"
#include "platform/fs/RegularFile.h"

#include <algorithm>

#include <sys/syscall.h>
#include <unistd.h>

namespace ferrow {
namespace {

// Called through syscall(2): glibc's <sys/pidfd.h> of this release lacks C linkage for C++.
int openPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool sendThroughPidfd(int fd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0) == 0;
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

} // namespace

ProcessTable ProcessTable::read() {
    const auto environment = platform::Environment::current();
    return read(environment->procRoot, environment->uid);
}

ProcessTable ProcessTable::read(const std::string& procRoot, uid_t user) {
    return ProcessReader(procRoot, user).table();
}

const ProcessInfo* ProcessTable::find(pid_t pid) const {
    const auto found =
        std::lower_bound(processes_.begin(), processes_.end(), pid,
                         [](const ProcessInfo& info, pid_t wanted) { return info.pid < wanted; });
    return found != processes_.end() && found->pid == pid ? &*found : nullptr;
}

std::map<pid_t, std::vector<pid_t>> ProcessTable::childrenByParent() const {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const ProcessInfo& info : processes_) {
        if (info.pid > 0) {
            children[info.parentPid].push_back(info.pid);
        }
    }
    return children;
}

std::uint64_t clockTicksPerSecond() {
    static const std::uint64_t ticks = [] {
        const long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? static_cast<std::uint64_t>(value) : std::uint64_t{100};
    }();
    return ticks;
}

std::optional<ProcessInfo> readProcess(pid_t pid) {
    const auto environment = platform::Environment::current();
    return ProcessReader(environment->procRoot, environment->uid).process(pid);
}

std::vector<std::string> processArguments(pid_t pid) {
    constexpr std::size_t limit = 64 * 1024;
    const auto text = platform::readRegularFilePrefix(
        platform::Environment::current()->procRoot + "/" + std::to_string(pid) + "/cmdline", limit);
    std::vector<std::string> arguments;
    if (!text) {
        return arguments;
    }
    // Each argument ends in a NUL byte; a cut last one is kept as far as it goes.
    for (std::size_t start = 0; start < text->size();) {
        const std::size_t end = std::min(text->find('\0', start), text->size());
        arguments.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::optional<std::int64_t> processFootprint(const std::string& procRoot, pid_t pid) {
    return ProcessReader(procRoot, ::getuid()).footprint(pid);
}

bool signalProcess(const ProcessIdentity& process, int signal) {
    if (process.pid <= 0) {
        return false;
    }
    const int fd = openPidfd(process.pid);
    if (fd < 0) {
        return false;
    }
    const FdCloser closer{fd};
    // The pidfd now holds whichever process has this pid; compare its start time with the one
    // that was seen. A later process under the same pid has a later start time.
    const auto now = readProcess(process.pid);
    if (!now || now->startTime != process.startTime || now->isZombie()) {
        return false;
    }
    return sendThroughPidfd(fd, signal);
}

} // namespace ferrow

#include "host/running/ProcessTable.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"
#include "platform/Environment.h"
#include "platform/fs/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ferrow {
namespace {

std::optional<pid_t> pidFromName(std::string_view name) {
    if (name.empty() || name.front() < '1' || name.front() > '9') {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Parses "pid (comm) state ppid ... starttime ...". The command name may hold spaces and
// parentheses, so the fields start after the last ")".
bool parseStat(std::string_view text, ProcessInfo& info) {
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    info.name = std::string(text.substr(open + 1, close - open - 1));
    std::string_view rest = text.substr(close + 1);
    // Field 3 (state) has index 0 here.
    constexpr int parentField = 1, userTimeField = 11, systemTimeField = 12, startField = 19;
    int field = 0;
    std::uint64_t userTime = 0, systemTime = 0;
    bool haveStart = false, haveParent = false;
    while (!rest.empty() && field <= startField) {
        const auto begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(begin);
        const auto end = std::min(rest.find(' '), rest.size());
        const std::string_view value = rest.substr(0, end);
        rest.remove_prefix(end);
        if (field == 0) {
            info.state = value.empty() ? '?' : value.front();
        } else if (field == parentField) {
            const auto parent = parseSigned(value);
            haveParent = parent.has_value();
            info.parentPid = static_cast<pid_t>(parent.value_or(0));
        } else if (field == userTimeField) {
            userTime = parseUnsigned(value).value_or(0);
        } else if (field == systemTimeField) {
            systemTime = parseUnsigned(value).value_or(0);
        } else if (field == startField) {
            const auto start = parseUnsigned(value);
            haveStart = start.has_value();
            info.startTime = start.value_or(0);
        }
        ++field;
    }
    info.cpuTicks = userTime + systemTime;
    return haveParent && haveStart;
}

std::string cgroupPath(std::string_view text) {
    std::string legacy;
    for (const std::string_view line : lines(text)) {
        if (line.starts_with("0::")) {
            const std::string_view path = line.substr(3);
            if (!path.empty() && path != "/") {
                return std::string(path);
            }
        } else if (const auto at = line.find(":name=systemd:"); at != std::string_view::npos) {
            legacy = std::string(line.substr(at + 14));
        }
    }
    return legacy;
}

std::string executablePath(const std::string& link) {
    char buffer[4096];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return {};
    }
    std::string path(buffer, static_cast<std::size_t>(length));
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) {
        path.resize(path.size() - deleted.size());
    }
    return path.starts_with('/') ? path : std::string();
}

std::optional<ProcessInfo> readOne(const std::string& procRoot, pid_t pid,
                                   std::optional<uid_t> detailsFor) {
    const std::string folder = procRoot + "/" + std::to_string(pid);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto stat = readKernelFile(folder + "/stat", 4096);
    ProcessInfo info;
    info.pid = pid;
    info.uid = status.st_uid;
    if (!stat || !parseStat(*stat, info)) {
        return std::nullopt;
    }
    if (!detailsFor || *detailsFor == info.uid) {
        info.executable = executablePath(folder + "/exe");
        if (const auto cgroup = readKernelFile(folder + "/cgroup", 16 * 1024)) {
            info.cgroup = cgroupPath(*cgroup);
        }
    }
    return info;
}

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
    ProcessTable table;
    table.user_ = user;
    for (const std::string& name : platform::listFolder(procRoot).names) {
        const auto pid = pidFromName(name);
        if (!pid) {
            continue;
        }
        if (auto info = readOne(procRoot, *pid, user)) {
            table.processes_.push_back(std::move(*info));
        }
    }
    std::sort(table.processes_.begin(), table.processes_.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return table;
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
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto environment = platform::Environment::current();
    return readOne(environment->procRoot, pid, environment->uid);
}

std::optional<std::int64_t> processFootprint(const std::string& procRoot, pid_t pid) {
    const auto text = readKernelFile(procRoot + "/" + std::to_string(pid) + "/status", 16 * 1024);
    if (!text) {
        return std::nullopt;
    }
    std::optional<std::int64_t> anonymous, shared, swapped, resident;
    for (const auto& [key, value] : colonFields(*text)) {
        std::optional<std::int64_t>* slot = key == "RssAnon"    ? &anonymous
                                            : key == "RssShmem" ? &shared
                                            : key == "VmSwap"   ? &swapped
                                            : key == "VmRSS"    ? &resident
                                                                : nullptr;
        if (!slot) {
            continue;
        }
        if (const auto bytes = parseKiBAsBytes(value)) {
            *slot = *bytes;
        }
    }
    // Kernel threads and exiting processes have no memory lines at all. Figures whose sum does
    // not fit 64 bits are damaged: no footprint.
    const std::int64_t base = anonymous ? *anonymous : resident.value_or(0);
    const std::int64_t extra = anonymous ? shared.value_or(0) : 0;
    std::int64_t total = 0;
    if (__builtin_add_overflow(base, extra, &total) ||
        __builtin_add_overflow(total, swapped.value_or(0), &total)) {
        return std::nullopt;
    }
    return total;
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

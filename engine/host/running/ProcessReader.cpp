#include "host/running/ProcessReader.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/OpenFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <functional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ferrow {
namespace {

constexpr const char* fileNames[] = {"stat", "status", "cgroup"};
// The most that is read of each file; longer text is cut there.
constexpr std::size_t fileLimits[] = {4096, 16 * 1024, 16 * 1024};
constexpr std::size_t bufferSize = 16 * 1024;
// The most that is read of an environ file: the kernel lets a process start with far more, but a
// variable past this is no variable a desktop sets.
constexpr std::size_t environLimit = 1024 * 1024;

// Half of the process's descriptors at most: the program's own files, sockets and folder walks
// keep the rest.
std::size_t descriptorBudget() {
    constexpr std::size_t most = 16 * 1024;
    return std::min(most, platform::openFileLimit() / 2);
}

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

// "<pid>/<file>" in `path`, which holds at least 64 characters.
const char* relativePath(char* path, std::string_view pidName, std::string_view file) {
    std::size_t length = 0;
    for (const std::string_view part : {pidName, std::string_view("/"), file}) {
        std::copy(part.begin(), part.end(), path + length);
        length += part.size();
    }
    path[length] = '\0';
    return path;
}

// One read from the start of the file; a kernel file hands over all it has in one read when the
// buffer is large enough, and a regular file gives less than asked only at its end.
ssize_t readFromStart(int fd, char* buffer, std::size_t limit) {
    ssize_t got = 0;
    do {
        got = ::pread(fd, buffer, limit, 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

// More of a stat file: the page faults and memory sizes (fields 10, 12, 23 and 24), and the code
// and stack addresses (fields 26 to 28; zero where the kernel does not show them to this user).
struct StatExtras {
    std::uint64_t minorFaults = 0, majorFaults = 0, virtualSize = 0, residentPages = 0;
    std::uint64_t codeStart = 0, codeEnd = 0, stackStart = 0;
};

// Parses "pid (comm) state ppid ... starttime ...". The command name may hold spaces and
// parentheses, so the fields start after the last ")".
bool parseStat(std::string_view text, ProcessInfo& info, StatExtras& extras) {
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    info.name.assign(text.substr(open + 1, close - open - 1));
    std::string_view rest = text.substr(close + 1);
    // Field 3 (state) has index 0 here.
    constexpr int parentField = 1, groupField = 2, minorFaultsField = 7, majorFaultsField = 9,
                  userTimeField = 11, systemTimeField = 12, startField = 19, virtualSizeField = 20,
                  residentField = 21, codeStartField = 23, codeEndField = 24, stackStartField = 25;
    int field = 0;
    std::uint64_t userTime = 0, systemTime = 0;
    bool haveStart = false, haveParent = false;
    while (!rest.empty() && field <= stackStartField) {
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
        } else if (field == groupField) {
            info.processGroup = static_cast<pid_t>(parseSigned(value).value_or(0));
        } else if (field == userTimeField) {
            userTime = parseUnsigned(value).value_or(0);
        } else if (field == systemTimeField) {
            systemTime = parseUnsigned(value).value_or(0);
        } else if (field == startField) {
            const auto start = parseUnsigned(value);
            haveStart = start.has_value();
            info.startTime = start.value_or(0);
        } else if (field == minorFaultsField) {
            extras.minorFaults = parseUnsigned(value).value_or(0);
        } else if (field == majorFaultsField) {
            extras.majorFaults = parseUnsigned(value).value_or(0);
        } else if (field == virtualSizeField) {
            extras.virtualSize = parseUnsigned(value).value_or(0);
        } else if (field == residentField) {
            extras.residentPages = parseUnsigned(value).value_or(0);
        } else if (field == codeStartField) {
            extras.codeStart = parseUnsigned(value).value_or(0);
        } else if (field == codeEndField) {
            extras.codeEnd = parseUnsigned(value).value_or(0);
        } else if (field == stackStartField) {
            extras.stackStart = parseUnsigned(value).value_or(0);
        }
        ++field;
    }
    info.cpuTicks = userTime + systemTime;
    return haveParent && haveStart;
}

std::string executablePath(int root, std::string_view pidName) {
    char path[64];
    char buffer[4096];
    const ssize_t length =
        ::readlinkat(root, relativePath(path, pidName, "exe"), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return {};
    }
    std::string_view target(buffer, static_cast<std::size_t>(length));
    constexpr std::string_view deleted = " (deleted)";
    if (target.ends_with(deleted)) {
        target.remove_suffix(deleted.size());
    }
    return target.starts_with('/') ? std::string(target) : std::string();
}

std::optional<std::int64_t> footprintOf(std::string_view status) {
    std::optional<std::int64_t> anonymous, shared, swapped, resident;
    for (const auto& [key, value] : colonFields(status)) {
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

} // namespace

std::string parseCgroupFile(std::string_view text) {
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

std::optional<std::string> environmentValue(std::string_view environ, std::string_view name) {
    while (!environ.empty()) {
        const auto end = std::min(environ.find('\0'), environ.size());
        const std::string_view entry = environ.substr(0, end);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return std::string(entry.substr(name.size() + 1));
        }
        environ.remove_prefix(std::min(end + 1, environ.size()));
    }
    return std::nullopt;
}

ProcessReader::ProcessReader(std::string procRoot, uid_t user)
    : procRoot_(std::move(procRoot)), user_(user), buffer_(bufferSize) {
    openRoot();
}

ProcessReader::~ProcessReader() {
    for (auto& [pid, kept] : kept_) {
        forget(kept);
    }
    if (root_ >= 0) {
        ::close(root_);
    }
}

bool ProcessReader::openRoot() {
    if (root_ >= 0) {
        return true;
    }
    root_ = ::open(procRoot_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_ < 0) {
        return false;
    }
    struct statfs system {};
    keepsFiles_ = ::fstatfs(root_, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
    budget_ = keepsFiles_ ? descriptorBudget() : 0;
    return true;
}

void ProcessReader::forget(Kept& kept) {
    for (int& fd : kept.fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            --openFiles_;
        }
    }
}

std::optional<std::string_view> ProcessReader::readFile(pid_t pid, std::string_view pidName,
                                                        FileKind kind) {
    const std::size_t limit = fileLimits[kind];
    Kept* kept = keepsFiles_ ? &kept_[pid] : nullptr;
    if (kept && kept->fds[kind] >= 0) {
        const ssize_t got = readFromStart(kept->fds[kind], buffer_.data(), limit);
        if (got >= 0) {
            return std::string_view(buffer_.data(), static_cast<std::size_t>(got));
        }
        // The process this file belonged to has ended; the pid may name another one now.
        ::close(std::exchange(kept->fds[kind], -1));
        --openFiles_;
    }
    char path[64];
    const int fd = ::openat(root_, relativePath(path, pidName, fileNames[kind]),
                            O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    const ssize_t got = readFromStart(fd, buffer_.data(), limit);
    if (kept && got >= 0 && openFiles_ < budget_) {
        kept->fds[kind] = fd;
        ++openFiles_;
    } else {
        ::close(fd);
    }
    if (got < 0) {
        return std::nullopt;
    }
    return std::string_view(buffer_.data(), static_cast<std::size_t>(got));
}

std::optional<ProcessInfo> ProcessReader::readOne(pid_t pid, std::string_view name) {
    char folder[64];
    std::copy(name.begin(), name.end(), folder);
    folder[name.size()] = '\0';
    struct stat status {};
    if (::fstatat(root_, folder, &status, 0) != 0) {
        return std::nullopt;
    }
    ProcessInfo info;
    info.pid = pid;
    info.uid = status.st_uid;
    const auto stat = readFile(pid, name, statFile);
    StatExtras extras;
    if (!stat || !parseStat(*stat, info, extras)) {
        return std::nullopt;
    }
    if (keepsFiles_) {
        kept_[pid].memory = MemoryMarks{info.startTime, extras.minorFaults, extras.majorFaults,
                                        extras.virtualSize, extras.residentPages};
    }
    if (info.uid == user_) {
        // Without the addresses (hidden, or no memory left) one image cannot be told from the
        // next: read every time.
        std::optional<Image> image;
        if (extras.codeStart != 0 || extras.codeEnd != 0 || extras.stackStart != 0) {
            image = Image{info.startTime, info.name, extras.codeStart, extras.codeEnd,
                          extras.stackStart};
        }
        info.executable = executable(pid, name, image);
        if (const auto cgroup = readFile(pid, name, cgroupFile)) {
            info.cgroup = parseCgroupFile(*cgroup);
        }
    }
    return info;
}

void ProcessReader::forEachName(const std::function<void(std::string_view)>& visit) {
    // The root's own descriptor is read from its start each time: no other descriptor, no list.
    if (::lseek(root_, 0, SEEK_SET) != 0) {
        return;
    }
    alignas(dirent64) char entries[32 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(root_, entries, sizeof entries);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            visit(entry->d_name);
            at += entry->d_reclen;
        }
    }
}

std::string ProcessReader::executable(pid_t pid, std::string_view name,
                                      const std::optional<Image>& image) {
    if (!keepsFiles_ || !image) {
        return executablePath(root_, name);
    }
    Kept& kept = kept_[pid];
    if (kept.image != image) {
        kept.executable = executablePath(root_, name);
        kept.image = image;
    }
    return kept.executable;
}

ProcessTable ProcessReader::table() {
    ++reads_;
    ProcessTable table;
    table.user_ = user_;
    if (!openRoot()) {
        return table;
    }
    std::unordered_map<pid_t, Kept> listed;
    forEachName([&](std::string_view name) {
        const auto pid = pidFromName(name);
        if (!pid) {
            return;
        }
        auto info = readOne(*pid, name);
        if (!info) {
            return; // ended while the folder was read: its files are closed below
        }
        table.processes_.push_back(std::move(*info));
        if (const auto found = kept_.find(*pid); found != kept_.end()) {
            listed.insert(kept_.extract(found));
        }
    });
    // What is left belongs to processes that have ended.
    for (auto& [pid, kept] : kept_) {
        forget(kept);
    }
    kept_ = std::move(listed);
    std::sort(table.processes_.begin(), table.processes_.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return table;
}

std::optional<ProcessInfo> ProcessReader::process(pid_t pid) {
    if (pid <= 0 || !openRoot()) {
        return std::nullopt;
    }
    char name[16];
    const auto [end, error] = std::to_chars(name, name + sizeof name, pid);
    return readOne(pid, std::string_view(name, static_cast<std::size_t>(end - name)));
}

std::optional<std::string> ProcessReader::environmentValue(pid_t pid, std::string_view name) {
    if (pid <= 0 || name.empty() || !openRoot()) {
        return std::nullopt;
    }
    char pidName[16];
    const auto [end, error] = std::to_chars(pidName, pidName + sizeof pidName, pid);
    char path[64];
    const platform::UniqueFd fd(::openat(
        root_,
        relativePath(path, std::string_view(pidName, static_cast<std::size_t>(end - pidName)),
                     "environ"),
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        return std::nullopt;
    }
    std::string text;
    while (text.size() < environLimit) {
        const std::size_t at = text.size();
        text.resize(std::min(at + bufferSize, environLimit));
        ssize_t got = 0;
        do {
            got = ::read(fd.get(), text.data() + at, text.size() - at);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            return std::nullopt;
        }
        text.resize(at + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    return ferrow::environmentValue(text, name);
}

std::optional<std::int64_t> ProcessReader::footprint(pid_t pid) {
    if (pid <= 0 || !openRoot()) {
        return std::nullopt;
    }
    Kept* kept = nullptr;
    if (keepsFiles_) {
        const auto found = kept_.find(pid);
        kept = found == kept_.end() ? nullptr : &found->second;
    }
    // Memory is mapped in, swapped in or taken away only with a page fault or a change of the
    // resident or mapped size. Without any, the last figure stands; it is read again now and
    // then all the same, each process on a tick of its own.
    if (kept && kept->footprint && kept->memory && kept->footprintMarks == kept->memory &&
        reads_ - kept->footprintRead < footprintRefresh) {
        return kept->footprint;
    }
    char name[16];
    const auto [end, error] = std::to_chars(name, name + sizeof name, pid);
    const auto status =
        readFile(pid, std::string_view(name, static_cast<std::size_t>(end - name)), statusFile);
    const auto footprint = status ? footprintOf(*status) : std::nullopt;
    if (kept) {
        kept->footprint = footprint;
        kept->footprintMarks = kept->memory;
        kept->footprintRead = reads_ - static_cast<std::uint64_t>(pid) % footprintRefresh;
    }
    return footprint;
}

} // namespace ferrow

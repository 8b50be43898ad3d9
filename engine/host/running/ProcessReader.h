#pragma once

#include "host/running/ProcessTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// The cgroup path of a process's "cgroup" file: the unified hierarchy's ("0::<path>") unless it
// is the root, else the legacy systemd hierarchy's (":name=systemd:<path>"); "" when neither.
std::string parseCgroupFile(std::string_view text);

// The value of `name` in the text of a process's "environ" file ("NAME=value" entries, each ending
// in a NUL byte; the last may lack it); the first entry of that name counts. Nothing when no entry
// has it.
std::optional<std::string> environmentValue(std::string_view environ, std::string_view name);

// Reads one process root again and again: the process table and each process's memory
// footprint. Paths are looked up relative to the open root. On the kernel's own process file
// system the stat, status and cgroup files of each process stay open from one read to the next
// (within a share of the descriptor limit), so a repeated read costs one read call per file; an
// open file of a process that has ended fails, and the pid's file is then opened anew. There the
// executable of a process is also read again only after it has started another program, and its
// status (for the footprint) only when its stat shows a page fault or another memory size, or
// after a few tables. On any other folder (a captured tree) every file is read afresh each time.
// One caller at a time.
class ProcessReader {
public:
    ProcessReader(std::string procRoot, uid_t user);
    ~ProcessReader();
    ProcessReader(const ProcessReader&) = delete;
    ProcessReader& operator=(const ProcessReader&) = delete;

    const std::string& procRoot() const { return procRoot_; }
    uid_t user() const { return user_; }

    // Every process under the root; as ProcessTable::read describes it. Files kept open for
    // processes that are no longer listed are closed.
    ProcessTable table();
    // One process; the executable and cgroup only when it belongs to the user.
    std::optional<ProcessInfo> process(pid_t pid);
    // As processFootprint describes it.
    std::optional<std::int64_t> footprint(pid_t pid);
    // The value of the variable `name` in the environment the process was started with (its
    // "environ" file, read afresh, at most the first MiB); nothing when the variable is not set
    // or the file cannot be read (another user's process, or one that has ended).
    std::optional<std::string> environmentValue(pid_t pid, std::string_view name);

    // How many files are kept open now.
    std::size_t openFiles() const { return openFiles_; }

private:
    enum FileKind { statFile, statusFile, cgroupFile, fileKinds };
    // What tells one program image of a process from the next: an exec keeps the pid and the
    // start time but names the command anew and maps new code and a new stack.
    struct Image {
        std::uint64_t startTime = 0;
        std::string name;
        std::uint64_t codeStart = 0, codeEnd = 0, stackStart = 0;
        bool operator==(const Image&) const = default;
    };
    // The stat figures that change whenever the process's memory does.
    struct MemoryMarks {
        std::uint64_t startTime = 0;
        std::uint64_t minorFaults = 0, majorFaults = 0, virtualSize = 0, residentPages = 0;
        bool operator==(const MemoryMarks&) const = default;
    };
    struct Kept {
        int fds[fileKinds] = {-1, -1, -1};
        // The executable of the image it was read for.
        std::optional<Image> image;
        std::string executable;
        // The marks of the last table read, and the footprint with the marks it was read at.
        std::optional<MemoryMarks> memory;
        std::optional<MemoryMarks> footprintMarks;
        std::optional<std::int64_t> footprint;
        std::uint64_t footprintRead = 0;
    };
    // Tables read between two readings of an unchanged process's status at the most.
    static constexpr std::uint64_t footprintRefresh = 5;

    bool openRoot();
    // Calls `visit` with the name of every entry of the root.
    void forEachName(const std::function<void(std::string_view)>& visit);
    std::optional<ProcessInfo> readOne(pid_t pid, std::string_view name);
    std::string executable(pid_t pid, std::string_view name, const std::optional<Image>& image);
    // The file's text (at most `limit` bytes) in the shared buffer, valid until the next read.
    std::optional<std::string_view> readFile(pid_t pid, std::string_view pidName, FileKind kind);
    void forget(Kept& kept);

    std::string procRoot_;
    uid_t user_;
    int root_ = -1;
    bool keepsFiles_ = false;
    std::size_t budget_ = 0;
    std::size_t openFiles_ = 0;
    std::uint64_t reads_ = 0;
    std::unordered_map<pid_t, Kept> kept_;
    std::vector<char> buffer_;
};

} // namespace ferrow

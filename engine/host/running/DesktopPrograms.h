#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ferrow {

// The installed graphical applications by the program each starts: the desktop entries of the
// environment's XDG application folders (data home first, then the data folders, and one level of
// subfolders), each under the real path of its "Exec" program. A program that is started
// otherwise than through a desktop (from a shell, or by a desktop that makes no application
// scopes) is told apart by it. Entries that start no application of their own are left out:
// hidden ones, those not shown in menus, terminal programs and those whose program is a shell,
// an interpreter or a launcher (which would make every script or shell an application), except a
// shell given one command line to run, which is known by that line.
class DesktopPrograms {
public:
    struct Program {
        std::string id;        // the entry's id ("org.example.Viewer")
        std::string entryPath; // the entry file
        std::string name;      // the entry's Name in the user's language, or ""
    };

    // Reads the folders now.
    static DesktopPrograms read();

    // The entry that starts this executable (a real path, as the process folder gives it); the
    // first entry in folder order when several do.
    const Program* find(const std::string& executable) const;
    // Whether the executable is a shell, which may run an entry's command line ("sh -c ...").
    static bool isShell(const std::string& executable);
    // The entry whose "Exec" is a shell running a command line (`sh -c "cd /opt/tool && ./run"`)
    // when a process's arguments are such a shell's with that same line; nothing otherwise. The
    // program such a line starts is known by `find` too.
    const Program* findShellCommand(const std::vector<std::string>& arguments) const;
    // Whether no application folder was added, removed or changed since the reading.
    bool isCurrent() const;

private:
    std::map<std::string, Program> byExecutable_;
    std::map<std::string, Program> byShellCommand_; // the command line after "-c"
    std::vector<std::string> roots_; // the application folders of the environment read
    // Each folder read with its modification time (nanoseconds; -1 when it was missing).
    std::vector<std::pair<std::string, std::int64_t>> stamps_;
};

} // namespace ferrow

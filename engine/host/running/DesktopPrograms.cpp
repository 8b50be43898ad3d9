#include "host/running/DesktopPrograms.h"

#include "core/Paths.h"
#include "host/apps/linux/EntryFolders.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"
#include "platform/process/ProgramSearch.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include <sys/stat.h>

namespace ferrow {
namespace {

using platform::KeyFile;

constexpr std::string_view entryGroup = "Desktop Entry";
constexpr std::string_view entrySuffix = ".desktop";

// Programs that run what they are given: a match on them would make every script they run, or
// every shell, an application.
bool isLauncher(std::string_view name) {
    static constexpr std::array<std::string_view, 24> launchers{
        "env",      "sh",      "bash",       "dash",        "zsh",  "fish",   "ksh",  "csh",
        "tcsh",     "flatpak", "snap",       "perl",        "ruby", "node",   "java", "gjs",
        "xdg-open", "gio",     "gtk-launch", "systemd-run", "sudo", "pkexec", "wine", "mono"};
    for (const std::string_view launcher : launchers) {
        if (name == launcher) {
            return true;
        }
    }
    return name.starts_with("python") || name.starts_with("gjs-") || name.starts_with("lua");
}

// Shells that run the command given after "-c".
bool isShellName(std::string_view name) {
    static constexpr std::array<std::string_view, 8> shells{"sh",  "bash", "dash", "zsh",
                                                            "ksh", "fish", "csh",  "tcsh"};
    return std::ranges::find(shells, name) != shells.end();
}

std::int64_t modified(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return -1;
    }
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// The real path of the program a command line starts, when the search path has it.
std::optional<std::string> programPath(std::string_view commandLine) {
    const auto command = platform::commandProgram(commandLine);
    const auto program = command ? platform::findProgram(*command) : std::nullopt;
    return program ? platform::realPath(*program) : std::nullopt;
}

// The names in a folder in byte order; none when it cannot be read.
std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names = platform::listFolder(folder).names;
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

DesktopPrograms DesktopPrograms::read() {
    DesktopPrograms programs;
    // An id names the first entry of that id in folder order; later ones are hidden by it.
    std::set<std::string> seenIDs;
    const auto add = [&](const std::string& path, const std::string& id) {
        if (!seenIDs.insert(id).second) {
            return;
        }
        const auto file = KeyFile::read(path, KeyFile::Syntax::desktopEntry);
        if (!file || file->value(entryGroup, "Type").value_or("Application") != "Application" ||
            platform::desktopBoolean(file->value(entryGroup, "Hidden")) ||
            platform::desktopBoolean(file->value(entryGroup, "NoDisplay")) ||
            platform::desktopBoolean(file->value(entryGroup, "Terminal"))) {
            return;
        }
        const auto exec = file->value(entryGroup, "Exec");
        if (!exec) {
            return;
        }
        const Program entry{id, path, platform::desktopEntryName(*file, entryGroup).value_or("")};
        const auto executable = programPath(*exec);
        if (executable && !isLauncher(paths::lastComponent(*executable))) {
            programs.byExecutable_.try_emplace(*executable, entry);
            return;
        }
        // A shell running one command line: the shell is known by that line and the program
        // the line starts by its executable, whether the shell runs it as a child or becomes it.
        const std::vector<std::string> words = platform::commandWords(*exec);
        if (!executable || !isShellName(paths::lastComponent(*executable)) || words.size() != 3 ||
            words[1] != "-c") {
            return;
        }
        programs.byShellCommand_.try_emplace(words[2], entry);
        std::string_view line = words[2];
        if (line.starts_with("exec ")) {
            line.remove_prefix(5);
        }
        const auto started = programPath(line);
        if (started && !isLauncher(paths::lastComponent(*started))) {
            programs.byExecutable_.try_emplace(*started, entry);
        }
    };
    programs.roots_ = linuxapps::applicationEntryFolders();
    for (const std::string& folder : programs.roots_) {
        programs.stamps_.emplace_back(folder, modified(folder));
        for (const std::string& name : sortedNames(folder)) {
            const std::string path = paths::appending(folder, name);
            if (name.ends_with(entrySuffix) && name.size() > entrySuffix.size()) {
                add(path, name.substr(0, name.size() - entrySuffix.size()));
                continue;
            }
            if (!paths::isDirectory(path)) {
                continue;
            }
            // "kde/viewer.desktop" has the id "kde-viewer".
            programs.stamps_.emplace_back(path, modified(path));
            for (const std::string& inner : sortedNames(path)) {
                if (inner.ends_with(entrySuffix) && inner.size() > entrySuffix.size()) {
                    add(paths::appending(path, inner),
                        name + "-" + inner.substr(0, inner.size() - entrySuffix.size()));
                }
            }
        }
    }
    return programs;
}

const DesktopPrograms::Program* DesktopPrograms::find(const std::string& executable) const {
    const auto found = byExecutable_.find(executable);
    return found == byExecutable_.end() ? nullptr : &found->second;
}

bool DesktopPrograms::isShell(const std::string& executable) {
    return isShellName(paths::lastComponent(executable));
}

const DesktopPrograms::Program*
DesktopPrograms::findShellCommand(const std::vector<std::string>& arguments) const {
    if (arguments.size() < 3 || !isShellName(paths::lastComponent(arguments[0])) ||
        arguments[1] != "-c") {
        return nullptr;
    }
    const auto found = byShellCommand_.find(arguments[2]);
    return found == byShellCommand_.end() ? nullptr : &found->second;
}

bool DesktopPrograms::isCurrent() const {
    return linuxapps::applicationEntryFolders() == roots_ &&
           std::all_of(stamps_.begin(), stamps_.end(),
                       [](const auto& folder) { return modified(folder.first) == folder.second; });
}

} // namespace ferrow

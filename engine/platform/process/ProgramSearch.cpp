/*
 * Resolves a command to a runnable path, either from the environment's command table or by
 * searching its program folders in their listed order, where the first match wins.
 */
#include "platform/process/ProgramSearch.h"

#include "platform/Environment.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {

std::optional<std::string> findProgram(const std::string& command) {
    // A '%' anywhere rejects the command, so a field code such as "%U" is never looked up as a
    // program.
    if (command.empty() || command.find('%') != std::string::npos) {
        return std::nullopt;
    }
    if (command.front() == '/') {
        return command;
    }
    if (command.find('/') != std::string::npos) {
        return std::nullopt;
    }
    for (const std::string& folder : Environment::current()->programFolders) {
        const std::string path = folder.ends_with('/') ? folder + command : folder + "/" + command;
        struct stat status {};
        // access with X_OK also passes for a searchable folder, so stat is needed to skip folders
        // of the same name.
        if (::access(path.c_str(), X_OK) == 0 && ::stat(path.c_str(), &status) == 0 &&
            !S_ISDIR(status.st_mode)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> installedCommand(const std::string& name) {
    const auto environment = Environment::current();
    if (const auto named = environment->commands.find(name); named != environment->commands.end()) {
        // A table entry that cannot be run gives nothing; the program folders are not searched in
        // its place.
        if (::access(named->second.c_str(), X_OK) != 0) {
            return std::nullopt;
        }
        return named->second;
    }
    return findProgram(name);
}

} // namespace ferrow::platform

// The owners "dpkg -S" names for the desktop entries of the application list ("pkg[:arch][, pkg2]:
// /path" lines), read when dpkg's file lists are missing. Every path that any line names after
// ": " is asked for, so lines of every shape reach the owner check. Each owner must be the first
// package of a line naming its path, and a name the tools may take.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool firstOfALine(std::string_view output, const std::string& package, const std::string& path) {
    const std::string ending = ": " + path;
    while (!output.empty()) {
        const auto end = std::min(output.find('\n'), output.size());
        const std::string_view line = output.substr(0, end);
        output.remove_prefix(std::min(end + 1, output.size()));
        if (line.ends_with(ending) && line.starts_with(package) && line.size() > package.size() &&
            (line[package.size()] == ':' || line[package.size()] == ',')) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view output = fuzz::text(data, size);
    std::set<std::string> wanted{"/usr/share/applications/org.example.Fuzz.desktop"};
    for (std::size_t at = output.find(": /"); at != std::string_view::npos;
         at = output.find(": /", at + 1)) {
        const auto end = std::min(output.find('\n', at), output.size());
        wanted.emplace(output.substr(at + 2, end - at - 2));
    }
    for (const auto& [path, package] : ferrow::linuxapps::parseDpkgOwners(output, wanted)) {
        if (!wanted.contains(path) || !ferrow::linuxapps::isSafeToolName(package) ||
            package.find(':') != std::string::npos || !firstOfALine(output, package, path)) {
            std::fprintf(stderr, "'%s' is no owner the text names for '%s'\n", package.c_str(),
                         path.c_str());
            std::abort();
        }
    }
    return 0;
}

/*
 * Reads the XDG user-dirs file: readUserDirs loads it as a bounded regular file, parseUserDirs
 * turns each XDG_<NAME>_DIR="..." line into a name and an absolute folder, and userFolder picks
 * one name's folder or a fallback below the home.
 */
#include "platform/UserDirs.h"

#include "core/Text.h"
#include "platform/Environment.h"
#include "platform/fs/RegularFile.h"

namespace ferrow::platform {
namespace {

// The most of a user-dirs file read, as for the desktop's other small files.
constexpr std::size_t maximumBytes = 256 * 1024;

// The folder with trailing slashes dropped ("/" stays).
std::string withoutTrailingSlashes(std::string folder) {
    // "/a//" gives "/a", and "/" or "//" gives "/".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

} // namespace

std::vector<UserDir> parseUserDirs(std::string_view text, const std::string& home) {
    std::vector<UserDir> dirs;
    for (const std::string_view line : lines(text)) {
        const std::size_t equals = line.find('=');
        // A key needs at least the eight bytes of "XDG_" and "_DIR", which keeps the name's substr
        // below from underflowing; "XDG_DIR" passes the prefix and suffix tests but is refused
        // here.
        if (!line.starts_with("XDG_") || equals == std::string_view::npos || equals < 8 ||
            !line.substr(0, equals).ends_with("_DIR")) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        std::string folder;
        // "$HOME/Music" gives home + "/Music"; "$HOMEX" matches neither branch, and its line is
        // skipped.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            folder = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            folder = std::string(value);
        } else {
            continue;
        }
        std::string unescaped;
        // A backslash is dropped and the byte after it kept: a\"b gives a"b, and a backslash at
        // the very end stays.
        for (std::size_t i = 0; i < folder.size(); ++i) {
            if (folder[i] == '\\' && i + 1 < folder.size()) {
                ++i;
            }
            unescaped += folder[i];
        }
        dirs.push_back({std::string(key.substr(4, key.size() - 8)), std::move(unescaped)});
    }
    return dirs;
}

std::vector<UserDir> readUserDirs(const std::string& configHome, const std::string& home) {
    // Read as the desktop's own small files are: a regular file (also at the end of a link),
    // never waiting on a pipe.
    const std::optional<std::string> text =
        readRegularFile(configHome + "/user-dirs.dirs", maximumBytes, LastLink::follow);
    return text ? parseUserDirs(*text, home) : std::vector<UserDir>{};
}

std::string userFolder(const std::string& configHome, const std::string& home,
                       std::string_view name, std::string_view fallback) {
    std::string folder;
    for (UserDir& dir : readUserDirs(configHome, home)) {
        if (dir.name == name) {
            folder = withoutTrailingSlashes(std::move(dir.folder));
        }
    }
    // The home is stripped too, so "$HOME/" and "$HOME" both count as the home and give the
    // fallback.
    if (folder.empty() || folder == withoutTrailingSlashes(home)) {
        return home + "/" + std::string(fallback);
    }
    return folder;
}

std::string downloadFolder(const Environment& environment) {
    return userFolder(environment.configHome, environment.home, "DOWNLOAD", "Downloads");
}

} // namespace ferrow::platform

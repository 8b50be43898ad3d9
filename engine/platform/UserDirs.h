#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrow::platform {

struct Environment;

// One folder the XDG user-dirs file names: XDG_<NAME>_DIR="<folder>".
struct UserDir {
    std::string name;   // "DOWNLOAD", "DESKTOP", "PICTURES", ...
    std::string folder; // absolute ("$HOME/..." put below the home), escapes undone

    bool operator==(const UserDir&) const = default;
};

// The folders of a user-dirs file's text, in its order. Only "$HOME", "$HOME/..." and absolute
// values are taken; any other line is left out.
std::vector<UserDir> parseUserDirs(std::string_view text, const std::string& home);

// The folders of `configHome`/user-dirs.dirs (which may be a link, as kept dotfiles often are);
// none when it cannot be read as a small regular file: a pipe in its place never blocks.
std::vector<UserDir> readUserDirs(const std::string& configHome, const std::string& home);

// The user folder the user-dirs file of `configHome` names `name` ("DOWNLOAD", "PICTURES", ...),
// as the shell reads the file (a later line wins); `home` + "/" + `fallback` when it names none or
// the home itself (a folder the user turned off). Never waits on a pipe in the file's place.
std::string userFolder(const std::string& configHome, const std::string& home,
                       std::string_view name, std::string_view fallback);

// The user's download folder: what the user-dirs file names DOWNLOAD ("~/Téléchargements"), or
// ~/Downloads when it names none or the home itself (a folder the user turned off).
std::string downloadFolder(const Environment& environment);

} // namespace ferrow::platform

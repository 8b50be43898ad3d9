#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ferrow {

// The Flatpak applications of one installation that have an update on their remotes, by
// identifier, each with the text to show as the newest version: the remote's version, or a
// short commit when the remote gives none or the same one (a rebuild). Asks
// "flatpak remote-ls --updates --app --columns=application,version,commit" with "--user" or
// "--system" once; empty when the command is missing or fails.
std::map<std::string, std::string>
flatpakUpdates(bool systemInstallation, const std::map<std::string, std::string>& installed);

// The same from the listing's text: one line an application, its columns separated by tabs (or
// runs of blanks); lines of applications not in `installed` are left out.
std::map<std::string, std::string>
parseFlatpakUpdates(std::string_view listing, const std::map<std::string, std::string>& installed);

} // namespace ferrow

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ferrow {

// What the remotes of one Flatpak installation were asked.
struct FlatpakListing {
    // The applications with an update, by identifier, each with the text to show as the newest
    // version: the remote's version, or a short commit when the remote gives none or the same
    // one (a rebuild).
    std::map<std::string, std::string> updates;
    // Why the remotes could not be asked, when they could not: "flatpak is not installed", "no
    // network connection", or the first line of flatpak's error output.
    std::optional<std::string> failure;
};

// Asks "flatpak remote-ls --updates --app --columns=application,version,commit" with "--user"
// or "--system" once, for the applications `installed` (identifier to installed version).
FlatpakListing flatpakUpdates(bool systemInstallation,
                              const std::map<std::string, std::string>& installed);

// The same from the listing's text: one line an application, its columns separated by tabs (or
// runs of blanks); lines of applications not in `installed` are left out.
std::map<std::string, std::string>
parseFlatpakUpdates(std::string_view listing, const std::map<std::string, std::string>& installed);

} // namespace ferrow

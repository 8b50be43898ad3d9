#pragma once

#include "host/apps/InstalledApp.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The names applications go by on a Linux desktop, in the form folders named after them are
// matched with.
namespace ferrow::linuxapps {

// The form in which a folder's name and an application's names are compared: lower case, with
// letters and digits only ("Slack" and "slack", "LM Studio", "lm-studio" and ".lmstudio" meet).
// Empty when what is left is shorter than three characters or too generic to stand for one
// application ("config", "python3", "share").
std::string nameKey(std::string_view name);

// A desktop entry of the XDG applications folders and the names its application goes by.
struct DesktopNames {
    std::string entry;           // the entry's path
    std::string program;         // the program its Exec line starts, as written there
    bool programPresent = false; // whether that program is still on this machine
    std::set<std::string> keys;  // keys of its file name, Name, program's file name, window class
};

// Every desktop entry of the user's and the system's applications folders, earlier folders
// first.
std::vector<DesktopNames> desktopEntries();

// Whether the entry is one of the application's own: the entry it was found by, the entry named
// after its identifier, or one starting the same program (or the AppImage file itself).
bool belongsTo(const DesktopNames& entry, const InstalledApp& app,
               const std::vector<DesktopNames>& entries);

// The keys of the names the application goes by: its name, executable and identifier, and the
// name, program and StartupWMClass of its own desktop entries among `entries`.
std::set<std::string> nameKeys(const InstalledApp& app, const std::vector<DesktopNames>& entries);

} // namespace ferrow::linuxapps

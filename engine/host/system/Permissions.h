#pragma once

#include "platform/desktop/Desktop.h"

#include <string>
#include <vector>

namespace ferrow {

// Whether the application may read the user's files, the settings pane to grant that, and
// revealing a file in the file manager. No state: every answer is found anew.
struct Permissions {
    // Whether any probe can be read; probed again at every call.
    static bool hasFullDiskAccess();
    // The probes, in order: folders only a confined (sandboxed) process cannot read.
    static const std::vector<std::string>& probes();
    // The probe test itself: "~/" paths are taken from the home folder; a folder must be
    // listable, anything else openable for reading. True at the first probe that passes.
    static bool canReadAny(const std::vector<std::string>& probes);

    // There is no such pane here: nothing opens, and the answer's message says so.
    static platform::SettingsPaneAnswer openFullDiskAccessSettings();
    static platform::RevealOutcome revealInFinder(const std::string& path);
};

} // namespace ferrow

#pragma once

#include <string>
#include <vector>

namespace ferrow::linuxapps {

// The folders desktop entries of applications are read from, first one wins: the user's
// ($XDG_DATA_HOME/applications), then each system data folder's.
std::vector<std::string> applicationEntryFolders();

} // namespace ferrow::linuxapps

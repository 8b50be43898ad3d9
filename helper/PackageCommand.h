#pragma once

#include <string>

namespace brimvale::helper {

// Removes one package with the system's own tool: a Debian package ("deb") with
// `/usr/bin/dpkg --remove NAME`, which removes exactly that package and refuses while another
// needs it; a Flatpak application ("flatpak") of the system installation with
// `/usr/bin/flatpak uninstall --system --noninteractive ID`. The tool's error output is passed
// on. Returns removedStatus or someFailedStatus. `kind` and `name` have been checked
// (adminhelper::parse).
int removePackage(const std::string& kind, const std::string& name);

} // namespace brimvale::helper

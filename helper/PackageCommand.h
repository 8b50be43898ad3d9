#pragma once

#include <string>

namespace brimvale::helper {

// Removes one package with the system's own tool: a Debian package ("deb") with
// `/usr/bin/dpkg --remove NAME`, which removes exactly that package and refuses while another
// needs it; a Flatpak application ("flatpak") of the system installation with
// `/usr/bin/flatpak uninstall --system --noninteractive ID`. The tool's error output is passed
// on. Returns removedStatus or someFailedStatus. `kind` and `name` have been checked
// (adminhelper::parse).
//
// The package must be there first, below `root` (systemRoot()): a Debian package installed by
// dpkg's status file (var/lib/dpkg/status) and not one the system needs (linuxapps::protectionOf),
// a Flatpak application with its folder in the system installation (var/lib/flatpak/app/ID).
// Anything else is refused with refusedStatus, the reason on standard error and no tool run.
int removePackage(const std::string& kind, const std::string& name, const std::string& root);

} // namespace brimvale::helper

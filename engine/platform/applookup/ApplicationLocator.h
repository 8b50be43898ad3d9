#pragma once

#include <optional>
#include <string>

namespace ferrow::platform {

// Where the application with a bundle identifier is installed: an ".app" bundle in the
// environment's application folders (or one folder below them) whose Info.plist names that
// "CFBundleIdentifier", else "<identifier>.desktop" in the XDG applications folders.
std::optional<std::string> applicationLocation(const std::string& bundleID);

// The name an application shows: for a bundle its "CFBundleDisplayName", else "CFBundleName",
// else the bundle's file name without ".app"; for a desktop entry its "Name", else the file
// name without ".desktop". Nothing when the bundle or entry cannot be read.
std::optional<std::string> applicationName(const std::string& location);

} // namespace ferrow::platform

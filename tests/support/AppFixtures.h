#pragma once

#include "host/apps/InstalledApp.h"

#include <map>
#include <string>

namespace ferrow::testsupport {

enum class PlistFormat { xml, binary };

// Creates a fake application bundle at `path` whose "Contents/Info.plist" holds the given text
// entries, with an executable "Contents/MacOS/<CFBundleExecutable>" when one is named.
void makeBundle(const std::string& path, const std::map<std::string, std::string>& info,
                PlistFormat format = PlistFormat::xml);

// An installed application as the inventory would give it, for the leftover searches.
InstalledApp installedApp(const std::string& name, const std::string& bundleID);

} // namespace ferrow::testsupport

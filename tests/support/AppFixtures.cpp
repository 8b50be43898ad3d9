/*
 * Writes fake bundles whose Info.plist holds plain text entries, in XML or binary form, and builds
 * the record the inventory would give for an application under /Applications.
 */
#include "support/AppFixtures.h"

#include "platform/plist/PropertyList.h"
#include "support/TempDir.h"

#include <stdexcept>

namespace ferrow::testsupport {

void makeBundle(const std::string& path, const std::map<std::string, std::string>& info,
                PlistFormat format) {
    platform::PlistValue::Dictionary members;
    // Every value becomes a plist string; numbers, arrays or nested dictionaries cannot be
    // expressed through this map.
    for (const auto& [key, value] : info) {
        members[key] = platform::PlistValue(value);
    }
    makeDirs(path + "/Contents/MacOS");
    const std::string plist = path + "/Contents/Info.plist";
    const platform::PlistValue dictionary(std::move(members));
    const bool written = format == PlistFormat::xml
                             ? platform::writeXmlPropertyList(plist, dictionary)
                             : platform::writeBinaryPropertyList(plist, dictionary);
    // A failed write throws after the folders were already made, leaving them in place.
    if (!written) {
        throw std::runtime_error("cannot write " + plist);
    }
    // The executable stub is written only when the entries name one, and only after the plist was
    // written.
    if (const auto executable = info.find("CFBundleExecutable"); executable != info.end()) {
        writeFile(path + "/Contents/MacOS/" + executable->second, "#!/bin/sh\n");
    }
}

InstalledApp installedApp(const std::string& name, const std::string& bundleID) {
    InstalledApp app;
    // Only these three fields are set; every other field keeps its default.
    app.url = "/Applications/" + name + ".app";
    app.name = name;
    app.bundleID = bundleID;
    return app;
}

} // namespace ferrow::testsupport

/*
 * Builds a bare application bundle for tests: the folder "Contents/MacOS" always, an Info.plist
 * only when an identifier or a display name is given, and the bundle's executable only when a
 * program to copy is named.
 */
#include "support/AppBundleFixture.h"

#include "platform/plist/PropertyList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ferrow::testsupport {

std::string makeAppBundle(const std::string& folder, const std::string& name,
                          const std::optional<std::string>& bundleID,
                          const std::optional<std::string>& displayName,
                          const std::string& program) {
    const std::string bundle = folder + "/" + name + ".app";
    const std::string executable = bundle + "/Contents/MacOS/" + name;
    makeDirs(bundle + "/Contents/MacOS");
    platform::PlistValue::Dictionary info;
    if (bundleID) {
        info["CFBundleIdentifier"] = platform::PlistValue(*bundleID);
    }
    if (displayName) {
        info["CFBundleName"] = platform::PlistValue(*displayName);
    }
    // With neither key given, no Info.plist is written at all, not even an empty one.
    if (!info.empty()) {
        EXPECT_TRUE(platform::writeXmlPropertyList(bundle + "/Contents/Info.plist",
                                                   platform::PlistValue(std::move(info))));
    }
    if (!program.empty()) {
        // copy_file with default options throws when the destination already exists, so a bundle
        // name can take a program only once per folder.
        std::filesystem::copy_file(program, executable);
    }
    // The path is returned even when nothing was copied, so it may name no file.
    return executable;
}

} // namespace ferrow::testsupport

/*
 * Checks that applicationLocation resolves an identifier to an app bundle, matched by the
 * CFBundleIdentifier in its Info.plist inside the configured application folders, including
 * subfolders, or else to a desktop entry named after the identifier in the data home or data dirs.
 * It also checks that applicationName picks a display name for what was found. The environment is
 * redirected to a temporary tree, so only what is written here can be found.
 */
#include "platform/applookup/ApplicationLocator.h"

#include "platform/Environment.h"
#include "platform/plist/PropertyList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;

// Writes nothing but Contents/Info.plist, in binary form. ASSERT_TRUE in a void helper only
// returns from the helper, so a failed write still lets the test go on.
void makeBundle(const std::string& path, PlistValue::Dictionary info) {
    testsupport::makeDirs(path + "/Contents");
    ASSERT_TRUE(
        writeBinaryPropertyList(path + "/Contents/Info.plist", PlistValue(std::move(info))));
}

TEST(ApplicationLocator, FindsBundlesThenDesktopEntries) {
    TempDir dir;
    Environment environment = *Environment::current();
    // The missing folder must simply be skipped.
    environment.applicationFolders = {dir / "Applications", dir / "Missing"};
    environment.dataHome = dir / "data";
    environment.dataDirs = {dir / "shared"};
    ScopedEnvironment scoped(environment);

    makeBundle(dir / "Applications/Notes.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.notes"))},
                {"CFBundleDisplayName", PlistValue(std::string("Notes Deluxe"))},
                {"CFBundleName", PlistValue(std::string("Notes"))}});
    makeBundle(dir / "Applications/Utilities/Tool.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.tool"))},
                {"CFBundleName", PlistValue(std::string("Tool Kit"))}});
    makeBundle(dir / "Applications/Bare.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.bare"))}});
    // A Desktop Action group comes first with its own Name, so the name must come from the Desktop
    // Entry group.
    testsupport::writeFile(dir / "shared/applications/org.example.Viewer.desktop",
                           "[Desktop Action x]\nName=Wrong\n[Desktop Entry]\nType=Application\n"
                           "Name=Image Viewer\nName[de]=Bildbetrachter\n");
    // An entry with no Name at all falls back to its identifier.
    testsupport::writeFile(dir / "data/applications/org.example.Plain.desktop",
                           "[Desktop Entry]\n");

    // Bundle names come from CFBundleDisplayName, then CFBundleName, then the folder name without
    // ".app". An unknown identifier, one shaped like a path, and the empty string all find
    // nothing.
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"com.example.notes", "Notes Deluxe"},
        {"com.example.tool", "Tool Kit"},
        {"com.example.bare", "Bare"},
        {"org.example.Viewer", "Image Viewer"},
        {"org.example.Plain", "org.example.Plain"},
        {"com.example.absent", std::nullopt},
        {"../../etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [id, expected] : names) {
        SCOPED_TRACE(id);
        const auto location = applicationLocation(id);
        EXPECT_EQ(location.has_value(), expected.has_value());
        if (location) {
            EXPECT_EQ(applicationName(*location), expected);
        }
    }
    // The bundle in the nested Utilities folder is found at its real path.
    EXPECT_EQ(applicationLocation("com.example.tool"), dir / "Applications/Utilities/Tool.app");
}

} // namespace
} // namespace ferrow::platform

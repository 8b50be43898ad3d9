/*
 * Tests AppNames::name, which turns an application identifier into a display name by looking first
 * in application bundles under the configured application folders and then in desktop entries
 * under the data home and data directories. Each test copies the current environment, points only
 * its search folders at a temporary directory and installs it with ScopedEnvironment, so lookups
 * see only the bundles and entries the test writes. The second test checks that a failed lookup is
 * not remembered, so a bundle added after a miss is found on the next call.
 */
#include "host/junk/AppNames.h"

#include "JunkFixture.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace testsupport;
using platform::PlistValue;

// Writes a binary Info.plist into path/Contents. ASSERT_TRUE inside a void helper returns only
// from the helper, so the calling test goes on after a failed write.
void makeBundle(const std::string& path, PlistValue::Dictionary info) {
    makeDirs(path + "/Contents");
    ASSERT_TRUE(platform::writeBinaryPropertyList(path + "/Contents/Info.plist",
                                                  PlistValue(std::move(info))));
}

TEST(AppNames, NamesFromBundlesThenDesktopEntries) {
    TempDir dir;
    // Starts from the real environment and overrides only the search folders, so every other field
    // keeps the process's values.
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    environment.dataHome = dir / "data";
    environment.dataDirs = {dir / "shared"};
    // The AppNames lookups below see only these folders while scoped lives, up to the end of the
    // test.
    platform::ScopedEnvironment scoped(environment);

    // Both CFBundleDisplayName and CFBundleName are set, and the expected result is Notes Deluxe,
    // so the display name wins.
    makeBundle(dir / "Applications/Notes.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.notes"))},
                {"CFBundleDisplayName", PlistValue(std::string("Notes Deluxe"))},
                {"CFBundleName", PlistValue(std::string("Notes"))}});
    // Nested under Utilities, so the lookup must search below the top of the application folder.
    // With only CFBundleName set, the result is Tool Kit.
    makeBundle(dir / "Applications/Utilities/Tool.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.tool"))},
                {"CFBundleName", PlistValue(std::string("Tool Kit"))}});
    // No name keys at all. The expected name is the bundle folder name without .app, giving Bare.
    makeBundle(dir / "Applications/Bare.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.bare"))}});
    // The Name in the earlier Desktop Action group must be ignored, because only the [Desktop
    // Entry] group counts. The \s escape decodes to a space, and the localized Name[de] is not
    // chosen, giving Image Viewer.
    writeFile(dir / "shared/applications/org.example.Viewer.desktop",
              "[Desktop Action x]\nName=Wrong\n[Desktop Entry]\nType=Application\n"
              "Name=Image\\sViewer\nName[de]=Bildbetrachter\n");
    // This entry sits under dataHome rather than dataDirs, and its empty Name falls back to the
    // identifier itself.
    writeFile(dir / "data/applications/org.example.Plain.desktop", "[Desktop Entry]\nName=\n");

    // Unknown identifiers, a bare word with no bundle or entry, a path-traversal string and the
    // empty string all yield nullopt.
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"com.example.notes", "Notes Deluxe"},
        {"com.example.tool", "Tool Kit"},
        {"com.example.bare", "Bare"},
        {"org.example.Viewer", "Image Viewer"},
        {"org.example.Plain", "org.example.Plain"},
        {"com.example.absent", std::nullopt},
        {"Homebrew", std::nullopt},
        {"../../etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    // The id is streamed into the failure message so a failing row can be told apart.
    for (const auto& [id, expected] : names) {
        EXPECT_EQ(AppNames::name(id), expected) << id;
    }
}

TEST(AppNames, FailedLookupsAreNotCached) {
    TempDir dir;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    platform::ScopedEnvironment scoped(environment);
    makeBundle(dir / "Applications/First.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.first"))}});
    EXPECT_EQ(AppNames::name("com.example.first"), "First");
    // This miss is the one that must not be cached for the lookup at the end.
    EXPECT_EQ(AppNames::name("com.example.later"), std::nullopt);
    // Installed right after the miss, in the same folders: the next call looks again.
    makeBundle(dir / "Applications/Later.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.later"))}});
    EXPECT_EQ(AppNames::name("com.example.later"), "Later");
}

} // namespace
} // namespace ferrow

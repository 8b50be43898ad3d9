// "Open Startup Applications" opens the desktop's own startup settings: the first of the known
// tools that is installed, with the arguments it needs, and nothing where none is.
#include "screens/performance/StartupTool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;

// Writes a one-line shell script at folder/program; with executable false it is left readable by
// its owner only, with no execute bit.
void install(const std::string& folder, const std::string& program, bool executable = true) {
    const std::string path = folder + "/" + program;
    // The temporary stream closes at the end of this statement, so the file exists and is complete
    // before its permissions are set.
    std::ofstream(path) << "#!/bin/sh\n";
    // Replace sets exactly these bits and clears any others the file was created with.
    std::filesystem::permissions(
        path, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read,
        std::filesystem::perm_options::replace);
}

TEST(StartupTool, FirstInstalledDesktopToolIsOpenedWithItsArguments) {
    // Install order is not the preference: the KDE case installs kcmshell5 first, yet kcmshell6 is
    // expected.
    const struct Case {
        const char* name;
        std::vector<std::string> installed;
        const char* program; // "" for none
        QStringList arguments;
    } cases[] = {
        {"no desktop tool", {}, "", {}},
        {"other programs only", {"gnome-terminal", "kcmshell6-helper"}, "", {}},
        {"GNOME", {"gnome-session-properties"}, "gnome-session-properties", {}},
        {"KDE 6 before KDE 5", {"kcmshell5", "kcmshell6"}, "kcmshell6", {"autostart"}},
        {"KDE 5", {"kcmshell5"}, "kcmshell5", {"autostart"}},
        {"Xfce", {"xfce4-session-settings"}, "xfce4-session-settings", {}},
        {"LXDE", {"lxsession-default-apps"}, "lxsession-default-apps", {}},
        {"GNOME before Xfce",
         {"xfce4-session-settings", "gnome-session-properties"},
         "gnome-session-properties",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so programs installed for one case are not seen by the
        // next.
        const TempDir bin;
        for (const auto& program : c.installed) {
            install(bin.path(), program);
        }
        // Only the temporary folder is searched, so programs installed on the machine running the
        // test cannot change the result.
        const auto tool = findStartupTool({QString::fromStdString(bin.path())});
        if (std::string(c.program).empty()) {
            EXPECT_FALSE(tool.has_value());
            continue;
        }
        // Asserting stops here, before an empty optional is dereferenced.
        ASSERT_TRUE(tool.has_value());
        EXPECT_EQ(tool->program, QString::fromStdString(bin.path() + "/" + c.program));
        EXPECT_EQ(tool->arguments, c.arguments);
    }
}

TEST(StartupTool, AFileThatCannotRunIsNoTool) {
    const TempDir bin;
    // GNOME's tool would win over Xfce's, but without an execute bit it must be passed over.
    install(bin.path(), "gnome-session-properties", false);
    install(bin.path(), "xfce4-session-settings");
    const auto tool = findStartupTool({QString::fromStdString(bin.path())});
    ASSERT_TRUE(tool.has_value());
    EXPECT_EQ(tool->program, QString::fromStdString(bin.path() + "/xfce4-session-settings"));
}

} // namespace
} // namespace brimvale

// Folders applications keep under plain names ("~/.config/Slack", "~/.lmstudio"), found for an
// application being removed and for applications already gone.
#include "engine/host/linux/DebianDesktop.h"

#include "host/apps/AppInventory.h"
#include "host/apps/LeftoverFinder.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

#include <sys/stat.h>

namespace ferrow {
namespace {

using namespace testsupport;

const std::string appImageHeader = std::string("\x7f"
                                               "ELF\x02\x01\x01\x00"
                                               "AI\x02",
                                               11);

void writeAppImage(const std::string& path) {
    writeFile(path, appImageHeader + std::string(4096, 'a'));
    ::chmod(path.c_str(), 0755);
}

// A folder standing for what a Chromium-based application keeps in the config folder.
void writeProfile(const std::string& folder) {
    writeFileOfSize(folder + "/Local Storage/leveldb/000003.log", 8192);
    writeFile(folder + "/Preferences", "{}");
}

class PlainNamedLeftovers : public ::testing::Test {
protected:
    InstalledApp app(const std::string& name) {
        for (const InstalledApp& found : AppInventory::scan()) {
            if (found.name == name) {
                return found;
            }
        }
        throw std::runtime_error("not listed: " + name);
    }

    // The leftovers found, by path relative to the home, with their kind and safety.
    static std::map<std::string, std::tuple<std::string, Safety>>
    byPath(const std::vector<Leftover>& found) {
        std::map<std::string, std::tuple<std::string, Safety>> result;
        const std::string home = platform::Environment::current()->home + "/";
        for (const Leftover& leftover : found) {
            result[leftover.url.substr(home.size())] = {leftover.kind, leftover.safety};
        }
        return result;
    }

    DebianDesktop desktop;
};

using Rows = std::map<std::string, std::tuple<std::string, Safety>>;

TEST_F(PlainNamedLeftovers, AnApplicationsFoldersAreFoundByEveryNameItGoesByInAnyCase) {
    // Name "Slack", program "slack": its folder is "Slack".
    desktop.addPackage("slack-desktop", "4.33", 1000, "slack", "Slack", "slack");
    // Known to the desktop only by its window class.
    const std::string etcher =
        desktop.addPackage("etcher", "1.18", 1000, "etcher", "Etcher", "etcher-electron");
    DebianDesktop::writeEntry(
        etcher, "Name=Etcher\nExec=etcher-electron %U\nStartupWMClass=balena-etcher\n");
    // An AppImage named "LM-Studio", whose folder is "~/.lmstudio".
    writeAppImage(desktop.home("Applications/LM-Studio-0.3.5-x86_64.AppImage"));
    for (const std::string file :
         {".config/Slack/storage.json", ".cache/slack/c", ".config/balena-etcher/config.json",
          ".lmstudio/models/m.gguf", ".config/LM Studio/settings.json", ".config/unrelated/x",
          ".slackware/notes"}) {
        writeFileOfSize(desktop.home(file), 4096);
    }

    EXPECT_EQ(byPath(LeftoverFinder::leftovers(app("Slack"))),
              (Rows{{".config/Slack", {"Settings", Safety::review}},
                    {".cache/slack", {"Cache", Safety::review}}}));
    EXPECT_EQ(byPath(LeftoverFinder::leftovers(app("Etcher"))),
              (Rows{{".config/balena-etcher", {"Settings", Safety::review}}}));
    EXPECT_EQ(byPath(LeftoverFinder::leftovers(app("LM-Studio"))),
              (Rows{{".config/LM Studio", {"Settings", Safety::review}},
                    {".lmstudio", {"App data", Safety::review}}}));
}

TEST_F(PlainNamedLeftovers, AFolderAnotherInstalledApplicationGoesByStaysWithIt) {
    // The same editor as an AppImage and as a package: removing one leaves the other's folder.
    writeAppImage(desktop.home("Applications/Obsidian-1.4.16-x86_64.AppImage"));
    desktop.addPackage("obsidian", "1.5", 1000, "obsidian", "Obsidian", "obsidian");
    writeFileOfSize(desktop.home(".config/obsidian/Preferences"), 4096);
    InstalledApp appImage;
    for (const InstalledApp& found : AppInventory::scan()) {
        if (found.origin == InstalledApp::Origin::appImage) {
            appImage = found;
        }
    }
    ASSERT_EQ(appImage.name, "Obsidian");
    EXPECT_TRUE(LeftoverFinder::leftovers(appImage).empty());
}

TEST_F(PlainNamedLeftovers, RemovedApplicationsFoldersAreFoundWhereTheirNameIsKnown) {
    // Profiles of removed Chromium-based applications, and one of each kind that stays: of an
    // installed application (by its window class), of a program on the search path, and a plain
    // folder that no application profile is.
    writeProfile(desktop.home(".config/Slack"));
    writeProfile(desktop.home(".config/discord"));
    writeProfile(desktop.home(".config/Code"));
    const std::string code =
        desktop.addPackage("code", "1.85", 1000, "vscode", "Visual Studio Code", "code-editor");
    DebianDesktop::writeEntry(code, "Name=Visual Studio Code\nExec=code-editor %F\n"
                                    "StartupWMClass=Code\n");
    writeProfile(desktop.home(".config/chromium"));
    writeFile(desktop.system("usr/bin/chromium"), "#!/bin/sh\n");
    ::chmod(desktop.system("usr/bin/chromium").c_str(), 0755);
    writeFileOfSize(desktop.home(".config/pulse/cookie"), 4096);
    // An AppImage deleted, its desktop entry left behind: its names are known.
    DebianDesktop::writeEntry(
        desktop.home(".local/share/applications/lmstudio.desktop"),
        "Name=LM Studio\nExec=" + desktop.home("Applications/LM-Studio.AppImage") + "\n");
    writeFileOfSize(desktop.home(".lmstudio/models/m.gguf"), 4096);
    writeFileOfSize(desktop.home(".config/LM Studio/settings.json"), 4096);
    writeFileOfSize(desktop.home(".steam/x"), 4096);

    const auto orphans = LeftoverFinder::orphans(AppInventory::scan());
    EXPECT_EQ(byPath(orphans), (Rows{{".config/Slack", {"Settings", Safety::review}},
                                     {".config/discord", {"Settings", Safety::review}},
                                     {".config/LM Studio", {"Settings", Safety::review}},
                                     {".lmstudio", {"App data", Safety::review}}}));
    for (const Leftover& orphan : orphans) {
        EXPECT_FALSE(orphan.bundleID.empty()) << orphan.url;
    }
}

TEST_F(PlainNamedLeftovers, OneRemovedApplicationsFoldersGoByOneNameWhateverTheirCase) {
    // An AppImage deleted, its entry left behind; its folders spelt three ways, and two
    // identifiers of one removed application differing in case.
    DebianDesktop::writeEntry(desktop.home(".local/share/applications/logseq.desktop"),
                              "Name=Logseq\nExec=" + desktop.home("Applications/Logseq.AppImage") +
                                  "\n");
    DebianDesktop::writeEntry(
        desktop.home(".local/share/applications/lmstudio.desktop"),
        "Name=LM Studio\nExec=" + desktop.home("Applications/LM-Studio.AppImage") + "\n");
    for (const std::string file :
         {".cache/logseq/c", ".config/Logseq/settings.json", ".logseq/config.edn",
          ".lmstudio/models/m.gguf", ".config/LM Studio/settings.json",
          ".var/app/org.Example.Gone/x", ".var/app/org.example.gone/x"}) {
        writeFileOfSize(desktop.home(file), 4096);
    }

    std::map<std::string, std::string> names;
    for (const Leftover& orphan : LeftoverFinder::orphans(AppInventory::scan())) {
        names[orphan.url.substr(platform::Environment::current()->home.size() + 1)] =
            orphan.bundleID;
    }
    EXPECT_EQ(names, (std::map<std::string, std::string>{
                         {".cache/logseq", "Logseq"},
                         {".config/Logseq", "Logseq"},
                         {".logseq", "Logseq"},
                         {".lmstudio", "LM Studio"},
                         {".config/LM Studio", "LM Studio"},
                         {".var/app/org.Example.Gone", "org.Example.Gone"},
                         {".var/app/org.example.gone", "org.Example.Gone"},
                     }));
}

TEST_F(PlainNamedLeftovers, AHostingSiteIsNoDeveloper) {
    // Installed: an application of Alice's, hosted on a code site.
    desktop.addFlatpak(true, "io.github.alice.Editor", "Editor", "1.0", "editor");
    for (const std::string file :
         {".var/app/io.github.alice.Helper/x", ".var/app/io.github.bob.Tool/x",
          ".var/app/org.example.Gone/x"}) {
        writeFileOfSize(desktop.home(file), 4096);
    }
    std::map<std::string, Safety> safety;
    for (const Leftover& orphan : LeftoverFinder::orphans(AppInventory::scan())) {
        safety[orphan.bundleID] = orphan.safety;
    }
    EXPECT_EQ(safety, (std::map<std::string, Safety>{{"io.github.alice.Helper", Safety::careful},
                                                     {"io.github.bob.Tool", Safety::review},
                                                     {"org.example.Gone", Safety::review}}));
}

} // namespace
} // namespace ferrow

// The XDG user-dirs file: the folders it names, and the download folder in the user's language.
#include "platform/UserDirs.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace ferrow::platform {

// gtest finds this printer by argument-dependent lookup, which is why it lives in the type's own
// namespace rather than the anonymous one. Failures then print each entry as name=folder.
void PrintTo(const UserDir& dir, std::ostream* out) {
    *out << dir.name << "=" << dir.folder;
}

namespace {

using testsupport::testHome;
using testsupport::writeFile;

// Only quoted lines named XDG_<name>_DIR whose value is absolute or starts with $HOME are kept.
// They are kept in file order, with $HOME replaced by the given home and escaped quotes unescaped.
TEST(UserDirs, ParsesWhatXdgUserDirsWrites) {
    const std::string text = "# This file is written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                             "XDG_MUSIC_DIR=\"/srv/music/Al \\\"Loud\\\" Band\"\n"
                             "XDG_PUBLICSHARE_DIR=\"$HOME\"\n"
                             "XDG_TEMPLATES_DIR=\"Modèles\"\n"        // relative: left out
                             "XDG_VIDEOS_DIR=$HOME/Vidéos\n"          // unquoted: left out
                             "XDG_DIR=\"$HOME/nameless\"\n"           // no name: left out
                             "MY_PICTURES_DIR=\"$HOME/Images\"\n"     // not XDG_: left out
                             "XDG_PICTURES_PATH=\"$HOME/Images\"\n"   // not _DIR: left out
                             "XDG_DOCUMENTS_DIR=\"$HOMEWORK/Docs\"\n" // not $HOME: left out
                             "\n"
                             "XDG_PICTURES_DIR=\"$HOME/Images\"";
    // PUBLICSHARE set to "$HOME" alone is kept here as the home itself, while downloadFolder below
    // treats the home as turned off.
    EXPECT_EQ(parseUserDirs(text, "/home/al"),
              (std::vector<UserDir>{{"DESKTOP", "/home/al/Bureau"},
                                    {"DOWNLOAD", "/home/al/Téléchargements"},
                                    {"MUSIC", "/srv/music/Al \"Loud\" Band"},
                                    {"PUBLICSHARE", "/home/al"},
                                    {"PICTURES", "/home/al/Images"}}));
    EXPECT_TRUE(parseUserDirs("", "/home/al").empty());
    // Bytes that are not valid text and a line with no usable name yield no entries rather than an
    // error.
    EXPECT_TRUE(parseUserDirs("\xff\xfe\x00garbage=\"\"", "/home/al").empty());
}

TEST(UserDirs, DownloadFolderIsTheOneTheFileNames) {
    const Environment& environment = *Environment::current();
    // The file is looked up under the environment's configHome, so writing there drives what
    // downloadFolder reads.
    const std::string file = environment.configHome + "/user-dirs.dirs";
    const std::string downloads = testHome() + "/Downloads";
    const struct {
        const char* name;
        const char* text; // nullptr: no file
        std::string folder;
    } cases[] = {
        {"no file", nullptr, downloads},
        {"translated", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
         testHome() + "/Téléchargements"},
        {"elsewhere", "XDG_DOWNLOAD_DIR=\"/data/al/dl/\"\n", "/data/al/dl"},
        {"later line wins", "XDG_DOWNLOAD_DIR=\"$HOME/A\"\nXDG_DOWNLOAD_DIR=\"$HOME/B\"\n",
         testHome() + "/B"},
        {"turned off (the home)", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", downloads},
        {"not named", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", downloads},
        {"unreadable line", "XDG_DOWNLOAD_DIR=\"Téléchargements\"\n", downloads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            writeFile(file, c.text);
        } else {
            std::remove(file.c_str());
        }
        // Traced results: a trailing slash is dropped ("/data/al/dl/" becomes "/data/al/dl"), and
        // the last XDG_DOWNLOAD_DIR line wins. "$HOME/" counts as the home and falls back to
        // ~/Downloads, as does a relative value.
        EXPECT_EQ(downloadFolder(environment), c.folder);
    }
}

} // namespace
} // namespace ferrow::platform

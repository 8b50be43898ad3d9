// The application lists read files that other programs and the user control: a Flatpak's
// metainfo, dpkg's status file and its file lists. A pipe in place of one of them (or a link to a
// pipe) must not hold up the list; what the other files say is still listed.
#include "DebianDesktop.h"

#include "host/apps/linux/LinuxApps.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;

// "name version" of each application listed, sorted.
std::vector<std::string> shown(const std::vector<linuxapps::Found>& found) {
    std::vector<std::string> names;
    for (const linuxapps::Found& each : found) {
        names.push_back(each.app.name + " " + each.app.version);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LinuxAppsPipes, APipeInPlaceOfAFileHoldsUpNoList) {
    using List = std::function<std::vector<linuxapps::Found>()>;
    const List flatpaks = [] { return linuxapps::flatpaks(); };
    const List packages = [] { return linuxapps::packagedApps(); };
    const std::string metainfo = "var/lib/flatpak/app/org.example.Paint/x86_64/stable/5f1e0c2a9b/"
                                 "files/share/metainfo/org.example.Paint.metainfo.xml";
    struct Case {
        const char* title;
        std::string replaced; // below the system root
        bool linked;          // replaced by a link to a pipe rather than by a pipe
        List list;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases{
        {"a Flatpak's metainfo", metainfo, false, flatpaks, {"Notes 2.4.1", "Paint Studio "}},
        {"a link to a pipe as the metainfo",
         metainfo,
         true,
         flatpaks,
         {"Notes 2.4.1", "Paint Studio "}},
        {"dpkg's status file", "var/lib/dpkg/status", false, packages, {}},
        {"a link to a pipe as dpkg's status file", "var/lib/dpkg/status", true, packages, {}},
        {"a package's file list",
         "var/lib/dpkg/info/notepad.list",
         false,
         packages,
         {"Image Viewer 3.2-1"}},
        {"a link to a pipe as a file list",
         "var/lib/dpkg/info/notepad.list",
         true,
         packages,
         {"Image Viewer 3.2-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        DebianDesktop desktop;
        desktop.addFlatpak(false, "org.example.Notes", "Notes", "2.4.1", "notes");
        desktop.addFlatpak(false, "org.example.Paint", "Paint Studio", "5.0", "paint");
        desktop.addPackage("imgview", "3.2-1", 2048, "org.example.ImageViewer", "Image Viewer",
                           "imgview");
        desktop.addPackage("notepad", "1.0-2", 512, "org.example.Notepad", "Notepad", "notepad");

        const std::string replaced = desktop.system(c.replaced);
        ASSERT_EQ(std::remove(replaced.c_str()), 0);
        std::vector<NamedPipe> pipes;
        pipes.emplace_back(c.linked ? desktop.system("elsewhere/pipe") : replaced);
        if (c.linked) {
            ASSERT_EQ(::symlink(pipes.front().path().c_str(), replaced.c_str()), 0);
        }

        std::optional<std::vector<linuxapps::Found>> found;
        EXPECT_TRUE(returnsInTime([&] { found = c.list(); }, pipes));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(shown(*found), c.listed);
    }
}

} // namespace
} // namespace ferrow

#include "host/apps/linux/LinuxApps.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

// The owner of each wanted path that a "dpkg -S" line names: its first package without the
// architecture, and only a name the tools may take.
TEST(DpkgOwnersTest, FirstPackageOfEachLineOwnsItsPath) {
    const std::set<std::string> wanted{"/a.desktop", "/b.desktop", "/c.desktop",
                                       "/d.desktop", "/e.desktop", "/f.desktop"};
    const auto owners = linuxapps::parseDpkgOwners("imgview: /a.desktop\n"
                                                   "gone:amd64, other: /b.desktop\n"
                                                   "diversion by x from: /c.desktop\n"
                                                   ":amd64: /d.desktop\n"
                                                   "-oAPT::x=y: /e.desktop\n"
                                                   "lib: /not-wanted.desktop\n"
                                                   "two: /f.desktop: /g\n",
                                                   wanted);
    EXPECT_EQ(owners, (std::map<std::string, std::string>{{"/a.desktop", "imgview"},
                                                          {"/b.desktop", "gone"}}));
}

} // namespace
} // namespace ferrow

// The icons of the screens' file tables are looked up by name: listing a file never reads it, so
// its access time (which Large & Old and the applications' "last opened" go by) stays.
#include "common/FileIconCache.h"

#include "support/AccessTimes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace brimvale {
namespace {

using namespace ferrow::testsupport;

TEST(FileIconCacheTest, ListingAFileLeavesItsAccessTime) {
    TempDir dir;
    if (!readsMoveAccessTimes(dir.path())) {
        GTEST_SKIP() << dir.path() << " is mounted without access times";
    }
    // A name that tells the type, and names that do not: a PDF, an AppImage and a shell script
    // without an extension, whose contents would tell them apart.
    const struct {
        std::string name;
        std::string contents;
    } files[] = {
        {"report.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"},
        {"report", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"},
        {"Editor", std::string("\177ELF\2\1\1\0\0\0\0\0\0\0\0\0", 16) + "AI\2"},
        {"backup-now", "#!/bin/sh\necho backing up\n"},
    };
    FileIconCache icons(18);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = dir / file.name;
        writeFile(path, file.contents);
        ageAccessTime(path);
        const std::int64_t before = accessTime(path);
        EXPECT_FALSE(icons.pixmap(path, 1.0).isNull());
        EXPECT_EQ(accessTime(path), before);
    }
}

} // namespace
} // namespace brimvale

#include "host/junk/TrashRule.h"

#include "JunkFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace ferrow {
namespace {

using namespace testsupport;

// Makes `volumes` the mounted volumes for the rest of the test.
class Volumes {
public:
    explicit Volumes(std::vector<std::string> roots) : scoped_(with(std::move(roots))) {}

private:
    static platform::Environment with(std::vector<std::string> roots) {
        platform::Environment environment = *platform::Environment::current();
        environment.mountedVolumes = [roots] { return roots; };
        return environment;
    }
    platform::ScopedEnvironment scoped_;
};

std::string volumeTrash(const TempDir& volume) {
    return volume / (".Trash-" + std::to_string(platform::Environment::current()->uid) + "/files");
}

TEST(TrashRule, ItemsOfHomeAndVolumeTrashes) {
    TempDir volume;
    TempDir bare; // a volume without a Trash for the user
    const Volumes volumes({volume.path(), bare.path()});
    writeFileOfSize(home(".local/share/Trash/files/report.pdf"), 30'000);
    writeFile(home(".local/share/Trash/files/empty.txt"), "");
    writeFileOfSize(volumeTrash(volume) + "/Backup Disk notes/a.txt", 9000);

    const auto result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_FALSE(result.accessDenied);
    ASSERT_EQ(result.items.size(), 3u);
    std::map<std::string, JunkItem> byName;
    for (const auto& item : result.items) {
        byName[item.name] = item;
        EXPECT_EQ(item.safety, Safety::review);
        EXPECT_EQ(item.action, CleanAction::deletePermanently());
        EXPECT_EQ(item.ruleID, "trash");
    }
    EXPECT_EQ(byName["report.pdf"].detail, "Trash");
    EXPECT_EQ(byName["report.pdf"].size, allocatedBytes(byName["report.pdf"].url));
    EXPECT_EQ(byName["empty.txt"].size, 0);
    EXPECT_EQ(byName["Backup Disk notes"].detail, volume.path());
    EXPECT_EQ(byName["Backup Disk notes"].url, volumeTrash(volume) + "/Backup Disk notes");
    // The home Trash comes first.
    EXPECT_EQ(result.items.back().name, "Backup Disk notes");
}

TEST(TrashRule, RefusedOnlyWhenTheHomeTrashIsUnreadableAndNothingElseIsFound) {
    // A home Trash that exists but cannot be listed.
    writeFile(home(".local/share/Trash/files"), "not a folder");
    auto result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_TRUE(result.accessDenied);

    TempDir volume;
    const Volumes volumes({volume.path()});
    writeFile(volumeTrash(volume) + "/kept.txt", "x");
    result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_EQ(result.items.size(), 1u);
    EXPECT_FALSE(result.accessDenied);
}

TEST(TrashRule, EmptyOrMissingHomeTrashIsNoRefusal) {
    auto result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.accessDenied);
    makeDirs(home(".local/share/Trash/files"));
    result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.accessDenied);
}

} // namespace
} // namespace ferrow

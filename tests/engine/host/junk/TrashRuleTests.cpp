/*
 * Checks JunkScanner::trash, which lists the entries of the home Trash at .local/share/Trash/files
 * and of each mounted volume's .Trash-<uid>/files folder. The Volumes helper swaps the
 * environment's mountedVolumes for a fixed list while it lives. volumeTrash builds the per-user
 * Trash path on a volume from the environment's uid. The tests fix the order of items, their
 * detail text, sizes, the permanent-delete action, and when the result counts as access denied:
 * only when the home Trash exists but cannot be listed and nothing else was found.
 */
#include "host/junk/TrashRule.h"

#include "JunkFixture.h"
#include "support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;

// Makes `volumes` the mounted volumes for the rest of the test.
class Volumes {
public:
    explicit Volumes(std::vector<std::string> roots) : scoped_(with(std::move(roots))) {}

private:
    // Copies the current environment and replaces only mountedVolumes. The lambda captures roots
    // by value, so it still has the list after the constructor returns.
    static platform::Environment with(std::vector<std::string> roots) {
        platform::Environment environment = *platform::Environment::current();
        environment.mountedVolumes = [roots] { return roots; };
        return environment;
    }
    platform::ScopedEnvironment scoped_;
};

// The uid comes from the environment, so this path matches the one the scanner looks for.
std::string volumeTrash(const TempDir& volume) {
    return volume / (".Trash-" + std::to_string(platform::Environment::current()->uid) + "/files");
}

// The bare volume has no Trash for the user, so it adds nothing and causes no refusal. A folder
// inside a Trash is a single item named after itself, not after its contents.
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
    // Size is the allocated size on disk, not the 30,000 bytes that were written.
    EXPECT_EQ(byName["report.pdf"].size, allocatedBytes(byName["report.pdf"].url));
    EXPECT_EQ(byName["empty.txt"].size, 0);
    // For items in a volume Trash, the detail is the volume's root path; for the home Trash it is
    // "Trash".
    EXPECT_EQ(byName["Backup Disk notes"].detail, volume.path());
    EXPECT_EQ(byName["Backup Disk notes"].url, volumeTrash(volume) + "/Backup Disk notes");
    // The home Trash comes first.
    EXPECT_EQ(result.items.back().name, "Backup Disk notes");
}

// A Trash `files` folder that is a link offers nothing: what it leads to is no item of the Trash.
TEST(TrashRule, ALinkedFilesFolderOffersNothingBehindIt) {
    struct Case {
        const char* name;
        bool homeLinked;
        std::vector<std::string> offered;
        bool refused;
    };
    // With the home Trash linked and nothing else found, the result is a refusal. When the home
    // Trash holds a real file, that file is the only item, and the linked volume Trash just adds
    // nothing.
    const std::vector<Case> cases{
        {"home and volume Trash linked", true, {}, true},
        {"only the volume Trash linked", false, {"report.pdf"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir volume;
        const Volumes volumes({volume.path()});
        writeFile(home("Documents/Thesis/chapter1.odt"), "one");
        writeFile(home("Documents/Thesis/chapter2.odt"), "two");
        writeFile(home("Pictures/beach.jpg"), "sand");
        makeDirs(home(".local/share/Trash/info"));
        if (c.homeLinked) {
            // The home Trash's files folder becomes a link to the Thesis folder, whose two
            // chapters must not be offered.
            ASSERT_EQ(::symlink(home("Documents/Thesis").c_str(),
                                home(".local/share/Trash/files").c_str()),
                      0);
        } else {
            writeFile(home(".local/share/Trash/files/report.pdf"), "pdf");
        }
        // The info folder uses the process uid, while volumeTrash uses the environment uid. Both
        // must be the same for the link below to land in this Trash.
        makeDirs(volume / (".Trash-" + std::to_string(::getuid()) + "/info"));
        ASSERT_EQ(::symlink(home("Pictures").c_str(), volumeTrash(volume).c_str()), 0);

        const auto result = JunkScanner::trash(catalogRule("trash"));
        std::vector<std::string> offered;
        for (const JunkItem& item : result.items) {
            offered.push_back(item.name);
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(result.accessDenied, c.refused);
        // The home Trash is removed so the next case starts without the link or report.pdf. The
        // volume is a fresh TempDir on each round.
        removeTree(home(".local/share/Trash"));
    }
}

// A plain file where the files folder should be makes listing fail. That refusal is not put down
// to the user's own permissions. Once a volume Trash yields one item, the same unreadable home
// Trash no longer counts as a refusal.
TEST(TrashRule, RefusedOnlyWhenTheHomeTrashIsUnreadableAndNothingElseIsFound) {
    // A home Trash that exists but cannot be listed.
    writeFile(home(".local/share/Trash/files"), "not a folder");
    auto result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_TRUE(result.accessDenied);
    EXPECT_FALSE(result.deniedByOwnPermissions);

    TempDir volume;
    const Volumes volumes({volume.path()});
    writeFile(volumeTrash(volume) + "/kept.txt", "x");
    result = JunkScanner::trash(catalogRule("trash"));
    EXPECT_EQ(result.items.size(), 1u);
    EXPECT_FALSE(result.accessDenied);
}

// A home Trash of the user's own that its permissions keep shut is said to be so, not to belong
// to someone else; one that is no folder of the user's is not.
TEST(TrashRule, AnOwnTrashShutByItsPermissionsIsToldApart) {
    // The info folder makes this look like a complete Trash, so only the mode of 0 on files stands
    // in the way.
    makeDirs(home(".local/share/Trash/info"));
    makeDirs(home(".local/share/Trash/files"));
    ::chmod(home(".local/share/Trash/files").c_str(), 0);
    JunkRuleResult result;
    {
        const WithoutFileOverride restricted;
        result = JunkScanner::trash(catalogRule("trash"));
    }
    ::chmod(home(".local/share/Trash/files").c_str(), 0700);
    EXPECT_TRUE(result.accessDenied);
    EXPECT_TRUE(result.deniedByOwnPermissions);
    removeTree(home(".local/share/Trash"));
}

// Neither a missing Trash nor an empty files folder counts as a refusal.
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

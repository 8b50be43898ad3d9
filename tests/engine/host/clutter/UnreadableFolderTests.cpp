// Large & Old and Duplicates never take a folder they cannot read for an empty one: each closed
// folder they enter comes back with the reason the readability probe gives.
#include "host/clutter/ClutterScanner.h"
#include "host/clutter/DuplicateFinder.h"

#include "ClutterFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;

constexpr uid_t nobody = 65534;
constexpr std::int64_t MiB = 1024 * 1024;

struct Scan {
    const char* name;
    // The scan over the root: what it found (as a count) and the folders it could not read.
    std::function<std::pair<std::size_t, std::vector<UnreadableFolder>>(const std::string&)> run;
};

const std::vector<Scan>& scans() {
    static const std::vector<Scan> all{
        {"Large & Old",
         [](const std::string& root) {
             ClutterOptions options;
             options.roots = {root};
             options.minimumLargeSize = MiB;
             options.exclusions = {root + "/excluded"};
             auto found = ClutterScanner::largeAndOld(options);
             return std::pair(found.files.size(), std::move(found.unreadable));
         }},
        {"Duplicates",
         [](const std::string& root) {
             auto found = DuplicateFinder::find({root}, 1, {root + "/excluded"});
             return std::pair(found.sets.size(), std::move(found.unreadable));
         }},
    };
    return all;
}

std::vector<UnreadableFolder> sortedByPath(std::vector<UnreadableFolder> folders) {
    std::ranges::sort(folders, {}, &UnreadableFolder::path);
    return folders;
}

// Runs the check as "nobody" when the tests run as the superuser (who reads every folder),
// otherwise in this process.
bool asUnprivilegedUser(const std::function<bool()>& check) {
    return ::geteuid() == 0 ? runAsNobody(check) : check();
}

class ClutterUnreadableFolders : public ::testing::Test {
protected:
    ClutterUnreadableFolders() { ::chmod(dir.path().c_str(), 0755); }

    std::string root() const { return dir / "home"; }

    // A folder of the unprivileged user's with the given permissions, or one of root's.
    void folder(const std::string& path, mode_t mode, bool rootsOwn = false) const {
        makeDirs(path);
        const uid_t owner = ::geteuid() != 0 ? ::geteuid() : rootsOwn ? 0 : nobody;
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    // Two copies in an open folder: one duplicate set, two large files.
    void openCopies() const {
        folder(root() + "/open", 0755);
        for (const char* name : {"/open/a.bin", "/open/b.bin"}) {
            allocateFile(root() + name, 2 * MiB);
            ::chmod((root() + name).c_str(), 0644);
        }
    }

    TempDir dir;
};

TEST_F(ClutterUnreadableFolders, EachClosedFolderEnteredComesWithItsReason) {
    folder(root(), 0755);
    openCopies();
    allocateFile(root() + "/Locked/inner/big.bin", 2 * MiB); // never found: the folder is closed
    folder(root() + "/Locked", 0);
    allocateFile(root() + "/NamesOnly/listed-not-reached.bin", 2 * MiB);
    folder(root() + "/NamesOnly", 0644); // names listed, items out of reach
    // Folders the scans never enter are not reported, closed or not.
    folder(root() + "/.hidden", 0);
    folder(root() + "/excluded", 0);
    std::vector<UnreadableFolder> expected{
        {root() + "/Locked", "permissions 000"},
        {root() + "/NamesOnly", "permissions 644"},
    };
    if (::geteuid() == 0) {
        folder(root() + "/Private", 0700, true);
        expected.push_back({root() + "/Private", "owned by root"});
    }
    for (const Scan& scan : scans()) {
        EXPECT_TRUE(asUnprivilegedUser([&] {
            const auto [found, unreadable] = scan.run(root());
            // What could be read is still found.
            const bool ok = found >= 1 && sortedByPath(unreadable) == sortedByPath(expected);
            if (!ok) {
                for (const auto& closed : unreadable) {
                    std::cerr << scan.name << ": " << closed.path << ": " << closed.reason << '\n';
                }
            }
            return ok;
        })) << scan.name;
    }
    for (const char* path : {"/Locked", "/NamesOnly", "/.hidden", "/excluded"}) {
        ::chmod((root() + path).c_str(), 0755);
    }
}

TEST_F(ClutterUnreadableFolders, AClosedRootIsReportedAndOpenFoldersGiveNothingNew) {
    folder(root(), 0755);
    openCopies();
    folder(root() + "/closed", 0);
    for (const Scan& scan : scans()) {
        EXPECT_TRUE(asUnprivilegedUser([&] {
            const auto [found, unreadable] = scan.run(root() + "/closed");
            return found == 0 && unreadable == std::vector<UnreadableFolder>{
                                                   {root() + "/closed", "permissions 000"}};
        })) << scan.name;
        EXPECT_TRUE(asUnprivilegedUser([&] {
            const auto [found, unreadable] = scan.run(root() + "/open");
            return found >= 1 && unreadable.empty();
        })) << scan.name;
    }
    ::chmod((root() + "/closed").c_str(), 0755);
}

} // namespace
} // namespace ferrow

/*
 * Tests SpaceLensScanner::scan. It takes a root, a size threshold, a limit on children, and
 * optionally a progress callback and a stop token, and returns a tree of shared SpaceNodes, or
 * nullptr when the root cannot be mapped. Each node carries a path, name, allocated size,
 * directory flag, unreadable flag, children ordered by size with the largest first, and a weak
 * parent; otherSize() is the size not covered by child nodes. Items below the threshold or beyond
 * the child limit still add to their folder's size but get no node. Several tests rebuild the
 * expected figures with FileWalker::walk, whose ordered visits the scanner's sizes, hard-link
 * counting and child order must match. Tests that need a mount skip when it cannot be made, and
 * tests that need permission checks first assert that WithoutFileOverride makes permissions apply.
 */
#include "host/spacelens/SpaceLensScanner.h"

#include "core/Paths.h"
#include "host/walker/FileWalker.h"
#include "support/ScopedMount.h"
#include "support/TempDir.h"
#include "support/WithoutFileOverride.h"

#include "TreeGenerator.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ferrow {
namespace {

using testsupport::allocatedBytes;
using testsupport::makeDirs;
using testsupport::ScopedMount;
using testsupport::TempDir;
using testsupport::writeFileOfSize;

// Sizes in these tests are built from KiB, so allocated sizes stay whole numbers of blocks.
constexpr std::int64_t KiB = 1024;
// A child limit far above anything these trees produce, so no node is dropped for lack of room.
constexpr int noLimit = 1'000'000;

// The invariants every finished tree keeps.
void expectWellFormed(const std::shared_ptr<SpaceNode>& node, std::int64_t threshold,
                      std::size_t maxChildren) {
    // Checked for every child, recursively: size at or above the threshold, a parent link back to
    // this node, order by size with the largest first, and a total no larger than the folder's own
    // size. The threshold is not applied to the node that starts the check.
    std::int64_t childSum = 0;
    EXPECT_LE(node->children.size(), maxChildren) << node->path;
    for (std::size_t i = 0; i < node->children.size(); ++i) {
        const auto& child = node->children[i];
        EXPECT_GE(child->size, threshold) << child->path;
        EXPECT_EQ(child->parent.lock(), node) << child->path;
        if (i > 0) {
            EXPECT_GE(node->children[i - 1]->size, child->size) << child->path;
        }
        childSum += child->size;
        expectWellFormed(child, threshold, maxChildren);
    }
    // A folder may weigh more than its children together, since items left without nodes still
    // count; otherSize() must be exactly that difference.
    EXPECT_GE(node->size, childSum) << node->path;
    EXPECT_EQ(node->otherSize(), node->size - childSum) << node->path;
}

std::vector<std::string> childPaths(const SpaceNode& node) {
    std::vector<std::string> paths;
    for (const auto& child : node.children) {
        paths.push_back(child->path);
    }
    return paths;
}

const SpaceNode* findChild(const SpaceNode& node, const std::string& path) {
    for (const auto& child : node.children) {
        if (child->path == path) {
            return child.get();
        }
    }
    return nullptr;
}

// File i has a length of (i+5)*4 KiB, so even the smallest is 20 KiB and passes the 16 KiB
// threshold. Only the limit of 120 drops nodes, and the 80 smallest folders end up in otherSize().
TEST(SpaceLensScannerTest, KeepsTheLargestChildrenAndShowsTheRestAsOther) {
    TempDir dir;
    std::vector<std::int64_t> sizes;
    for (int i = 0; i < 200; ++i) {
        const std::string file = dir / ("d" + std::to_string(i) + "/data");
        writeFileOfSize(file, (i + 5) * 4 * KiB);
        // Expected sizes are allocated bytes, not lengths, because the scanner counts occupied
        // blocks.
        sizes.push_back(allocatedBytes(file));
    }
    const auto root = SpaceLensScanner::scan(dir.path(), 16 * KiB, 120);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->path, dir.path());
    EXPECT_TRUE(root->isDirectory);
    EXPECT_EQ(root->parent.lock(), nullptr);
    ASSERT_EQ(root->children.size(), 120U);
    std::sort(sizes.begin(), sizes.end());
    std::int64_t all = 0;
    std::int64_t smallest80 = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        all += sizes[i];
        smallest80 += i < 80 ? sizes[i] : 0;
    }
    EXPECT_EQ(root->size, all);
    EXPECT_EQ(root->otherSize(), smallest80);
    EXPECT_EQ(root->children.front()->size, sizes.back());
    expectWellFormed(root, 16 * KiB, 120);
}

// With a 64 KiB threshold, big.bin (100 KiB) keeps its node. smalls (ten 8 KiB files, 80 KiB)
// keeps a node with no children. small.bin, tiny (16 KiB) and empty have no node but still count
// in the root.
TEST(SpaceLensScannerTest, SmallItemsCountInTheirFolderWithoutNodes) {
    TempDir dir;
    writeFileOfSize(dir / "big.bin", 100 * KiB);
    writeFileOfSize(dir / "small.bin", 8 * KiB);
    for (int i = 0; i < 10; ++i) {
        writeFileOfSize(dir / ("smalls/f" + std::to_string(i)), 8 * KiB);
    }
    writeFileOfSize(dir / "tiny/a", 8 * KiB);
    writeFileOfSize(dir / "tiny/b", 8 * KiB);
    makeDirs(dir / "empty");

    const auto root = SpaceLensScanner::scan(dir.path(), 64 * KiB, 120);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size, FileWalker::allocatedSize(dir.path()));
    std::vector<std::string> kept = childPaths(*root);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{dir / "big.bin", dir / "smalls"}));

    const SpaceNode* smalls = findChild(*root, dir / "smalls");
    ASSERT_NE(smalls, nullptr);
    EXPECT_TRUE(smalls->children.empty());
    EXPECT_EQ(smalls->otherSize(), smalls->size);
    EXPECT_EQ(smalls->size, FileWalker::allocatedSize(dir / "smalls"));
    const SpaceNode* big = findChild(*root, dir / "big.bin");
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(big->isDirectory);
    EXPECT_EQ(big->size, allocatedBytes(dir / "big.bin"));
    EXPECT_EQ(big->otherSize(), big->size);
    expectWellFormed(root, 64 * KiB, 120);
}

// Six 64 KiB files and six folders each holding one 64 KiB file tie on size. The expected order is
// the walk's order at level one, where a file is met on its own visit and a folder on its
// post-order visit.
TEST(SpaceLensScannerTest, EqualSizesKeepTheOrderTheyWereMet) {
    TempDir dir;
    for (int i = 0; i < 6; ++i) {
        writeFileOfSize(dir / ("file" + std::to_string(i)), 64 * KiB);
        writeFileOfSize(dir / ("folder" + std::to_string(i) + "/inner"), 64 * KiB);
    }
    // Files join their folder when met, folders when closed.
    std::vector<std::string> met;
    FileWalker::walk(dir.path(), [&](const FileWalker::Visit& visit) {
        if (visit.level() == 1 && visit.kind != FileWalker::VisitKind::directoryPre) {
            met.push_back(visit.path());
        }
        return FileWalker::Decision::proceed;
    });
    const auto root = SpaceLensScanner::scan(dir.path(), 4 * KiB, 120);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childPaths(*root), met);
}

// The link is counted as the link itself, not as the folder it points to, and is not a directory.
// Of the two hard links, the one met first carries the blocks. The sparse file has a length of 64
// MiB but weighs only what it occupies.
TEST(SpaceLensScannerTest, LinksSparseFilesAndHardLinksCountWhatTheyOccupy) {
    TempDir dir;
    writeFileOfSize(dir / "large/payload", 512 * KiB);
    ASSERT_EQ(::symlink((dir / "large").c_str(), (dir / "shortcut").c_str()), 0);
    writeFileOfSize(dir / "linked/one", 128 * KiB);
    ASSERT_EQ(::link((dir / "linked/one").c_str(), (dir / "linked/two").c_str()), 0);
    const int sparse = ::open((dir / "sparse").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(sparse, 0);
    ASSERT_EQ(::ftruncate(sparse, 64 * KiB * KiB), 0);
    ::close(sparse);

    const auto root = SpaceLensScanner::scan(dir.path(), 0, noLimit);
    ASSERT_NE(root, nullptr);
    const SpaceNode* shortcut = findChild(*root, dir / "shortcut");
    ASSERT_NE(shortcut, nullptr);
    EXPECT_FALSE(shortcut->isDirectory);
    EXPECT_EQ(shortcut->size, allocatedBytes(dir / "shortcut"));
    // The second link to a file holds none of its blocks.
    const SpaceNode* linked = findChild(*root, dir / "linked");
    ASSERT_NE(linked, nullptr);
    ASSERT_EQ(linked->children.size(), 2U);
    EXPECT_EQ(linked->size, allocatedBytes(dir / "linked/one"));
    EXPECT_EQ(linked->children.front()->size, allocatedBytes(dir / "linked/one"));
    EXPECT_EQ(linked->children.back()->size, 0);
    const SpaceNode* sparseNode = findChild(*root, dir / "sparse");
    ASSERT_NE(sparseNode, nullptr);
    EXPECT_EQ(sparseNode->size, allocatedBytes(dir / "sparse"));
    EXPECT_LT(sparseNode->size, 64 * KiB * KiB);
    EXPECT_EQ(root->size, allocatedBytes(dir / "large/payload") + allocatedBytes(dir / "shortcut") +
                              allocatedBytes(dir / "linked/one") + sparseNode->size);
    expectWellFormed(root, 0, noLimit);
}

// cut.mkv has three links inside the root and is counted once. disk.img also has a link outside
// the root, yet counts in full here because its only link inside is its first path in walk order.
TEST(SpaceLensScannerTest, AFileWithSeveralLinksCountsOnceWhereverTheLinksLie) {
    TempDir dir;
    TempDir outside;
    writeFileOfSize(dir / "films/cut.mkv", 256 * KiB);
    makeDirs(dir / "backup/deep");
    ASSERT_EQ(::link((dir / "films/cut.mkv").c_str(), (dir / "backup/deep/cut.mkv").c_str()), 0);
    ASSERT_EQ(::link((dir / "films/cut.mkv").c_str(), (dir / "films/again.mkv").c_str()), 0);
    writeFileOfSize(dir / "disk.img", 256 * KiB);
    ASSERT_EQ(::link((dir / "disk.img").c_str(), (outside / "disk.img").c_str()), 0);
    const std::int64_t file = allocatedBytes(dir / "disk.img");

    const auto root = SpaceLensScanner::scan(dir.path(), 64 * KiB, noLimit);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size, 2 * file);
    const SpaceNode* films = findChild(*root, dir / "films");
    const SpaceNode* backup = findChild(*root, dir / "backup");
    // Either folder may carry the film, depending on which link the walk meets first, and the
    // other can fall below the threshold and have no node; so the two are summed with absent ones
    // counted as zero.
    const std::int64_t filmFolders =
        (films != nullptr ? films->size : 0) + (backup != nullptr ? backup->size : 0);
    EXPECT_EQ(filmFolders, file);
    const SpaceNode* disk = findChild(*root, dir / "disk.img");
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->size, file);
    expectWellFormed(root, 64 * KiB, noLimit);
}

// The mount point keeps a node of size 0 with no children, and the 1024 KiB written onto the
// mounted file system stays out of the root's total.
TEST(SpaceLensScannerTest, AMountPointInsideTheRootIsNotEntered) {
    TempDir dir;
    writeFileOfSize(dir / "before/data", 64 * KiB);
    makeDirs(dir / "volume");
    const auto mount = ScopedMount::memory(dir / "volume");
    if (!mount.mounted()) {
        GTEST_SKIP() << "cannot mount a file system here";
    }
    writeFileOfSize(dir / "volume/elsewhere", 1024 * KiB);

    const auto root = SpaceLensScanner::scan(dir.path(), 0, noLimit);
    ASSERT_NE(root, nullptr);
    const SpaceNode* volume = findChild(*root, dir / "volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->size, 0);
    EXPECT_TRUE(volume->children.empty());
    EXPECT_EQ(root->size, allocatedBytes(dir / "before/data"));
}

// The names of a folder in the order the file system lists them.
std::vector<std::string> listedNames(const std::string& folder) {
    std::vector<std::string> names;
    FileWalker::walk(folder, [&](const FileWalker::Visit& visit) {
        // Post-order visits are left out so that each folder's name appears once.
        if (visit.level() == 1 && visit.kind != FileWalker::VisitKind::directoryPost) {
            names.push_back(paths::lastComponent(visit.path()));
        }
        // Only the root is entered, so the result is the root's direct entries in the order the
        // walk lists them.
        return visit.level() == 0 ? FileWalker::Decision::proceed
                                  : FileWalker::Decision::skipChildren;
    });
    return names;
}

TEST(SpaceLensScannerTest, AnUnreadableFolderCountsNothingAndItsSiblingsStayInPlace) {
    TempDir dir;
    const std::string outer = dir / "outer";
    for (int i = 0; i < 8; ++i) {
        writeFileOfSize(outer + "/sibling" + std::to_string(i) + "/data", (i + 1) * 16 * KiB);
    }
    writeFileOfSize(outer + "/locked/secret", 256 * KiB);
    writeFileOfSize(dir / "after/data", 32 * KiB);
    // Files until one is listed right after the unreadable folder, whose post-order visit
    // never comes: that file must still land in the outer folder.
    int files = 0;
    // Files are added until the listing puts an entry starting with "file" right after "locked".
    // The test gives up after 200 files.
    for (;; ++files) {
        const auto names = listedNames(outer);
        const auto locked = std::find(names.begin(), names.end(), "locked");
        if (locked + 1 != names.end() && locked[1].starts_with("file")) {
            break;
        }
        ASSERT_LT(files, 200);
        writeFileOfSize(outer + "/file" + std::to_string(files), 16 * KiB);
    }
    // Permissions are removed only after every file is written. They are restored after the scans
    // so the temporary tree can be deleted.
    ASSERT_EQ(::chmod((outer + "/locked").c_str(), 0), 0);

    testsupport::WithoutFileOverride asUser;
    ASSERT_TRUE(asUser.permissionsApply());
    const auto root = SpaceLensScanner::scan(dir.path(), 0, noLimit);
    // Kept and marked even where small items are left out, so the map can say it was not read.
    const auto coarse = SpaceLensScanner::scan(dir.path(), 256 * KiB, noLimit);
    ::chmod((outer + "/locked").c_str(), 0755);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(coarse, nullptr);
    ASSERT_NE(findChild(*coarse, outer), nullptr);
    const SpaceNode* keptLocked = findChild(*findChild(*coarse, outer), outer + "/locked");
    ASSERT_NE(keptLocked, nullptr);
    EXPECT_TRUE(keptLocked->unreadable);
    const SpaceNode* outerNode = findChild(*root, outer);
    ASSERT_NE(outerNode, nullptr);
    // Eight siblings, the locked folder, and every added file, each of which is 16 KiB and so
    // above the threshold of 0.
    EXPECT_EQ(outerNode->children.size(), 9U + static_cast<std::size_t>(files));
    const SpaceNode* locked = findChild(*outerNode, outer + "/locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->size, 0);
    EXPECT_TRUE(locked->unreadable);
    EXPECT_TRUE(locked->children.empty());
    for (int i = 0; i < 8; ++i) {
        const SpaceNode* sibling = findChild(*outerNode, outer + "/sibling" + std::to_string(i));
        ASSERT_NE(sibling, nullptr) << i;
        EXPECT_FALSE(sibling->unreadable) << i;
    }
    EXPECT_NE(findChild(*root, dir / "after"), nullptr);
    // The locked folder adds nothing, so the root holds outer plus the one file in after.
    EXPECT_EQ(root->size, outerNode->size + allocatedBytes(dir / "after/data"));
    expectWellFormed(root, 0, noLimit);
}

// A missing path, a regular file, a link to a folder, a folder of mode 0 and a folder of mode 0444
// (names listable, entries not reachable) must each give nullptr. An empty but readable folder
// still maps to a zero-size root.
TEST(SpaceLensScannerTest, RootsThatCannotBeMappedGiveNothing) {
    TempDir dir;
    writeFileOfSize(dir / "file", 8 * KiB);
    writeFileOfSize(dir / "folder/data", 8 * KiB);
    makeDirs(dir / "empty");
    makeDirs(dir / "locked");
    writeFileOfSize(dir / "listedOnly/data", 8 * KiB);
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0), 0);
    // Its names can be read, its items cannot be reached.
    ASSERT_EQ(::chmod((dir / "listedOnly").c_str(), 0444), 0);

    testsupport::WithoutFileOverride asUser;
    ASSERT_TRUE(asUser.permissionsApply());
    for (const char* name : {"missing", "file", "link", "locked", "listedOnly"}) {
        EXPECT_EQ(SpaceLensScanner::scan(dir / name, 0, noLimit), nullptr) << name;
    }
    const auto empty = SpaceLensScanner::scan(dir / "empty", 0, noLimit);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 0);
    EXPECT_TRUE(empty->children.empty());
    ::chmod((dir / "locked").c_str(), 0755);
    ::chmod((dir / "listedOnly").c_str(), 0755);
}

TEST(SpaceLensScannerTest, NodesKnowTheirNameAndAncestry) {
    TempDir dir;
    writeFileOfSize(dir / "child/grandchild/data", 64 * KiB);
    // The trailing slash on the root must not produce a double slash in the paths of descendants.
    const auto root = SpaceLensScanner::scan(dir.path() + "/", 4 * KiB, 120);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->children.size(), 1U);
    const auto child = root->children.front();
    ASSERT_EQ(child->children.size(), 1U);
    const auto grandchild = child->children.front();
    EXPECT_EQ(grandchild->name, "grandchild");
    EXPECT_EQ(grandchild->id(), dir / "child/grandchild");
    EXPECT_EQ(grandchild->ancestry(),
              (std::vector<std::shared_ptr<SpaceNode>>{root, child, grandchild}));
    EXPECT_EQ(root->ancestry(), (std::vector<std::shared_ptr<SpaceNode>>{root}));
    EXPECT_EQ(root->name, paths::lastComponent(dir.path()));

    // The system root takes the fixed name "System Disk" instead of an empty last component.
    EXPECT_EQ(SpaceNode("/", true).name, "System Disk");
    EXPECT_EQ(SpaceNode("/home/al/notes.txt", false).name, "notes.txt");

    // A parent that is no longer held reads as absent.
    auto kept = grandchild;
    // With the child's parent link reset, ancestry stops at the child instead of reaching the
    // root.
    child->parent.reset();
    EXPECT_EQ(kept->ancestry().front(), child);
}

// Folders are read side by side, yet every folder weighs what the one ordered walk gives it, a
// file with several links counted at its first path in walk order, on a home-like tree with hard
// links within and across folders, and its big folders keep their children in walk order.
TEST(SpaceLensScannerTest, EveryFolderWeighsWhatTheOrderedWalkGivesIt) {
    TempDir dir;
    // A generated home-like tree of 3,000 files, with sizes scaled down, that must include hard
    // links within and across folders.
    brimvale::bench::TreeSpec spec;
    spec.root = dir / "home";
    spec.files = 3'000;
    spec.sizeScale = 0.001;
    spec.profile = brimvale::bench::TreeSpec::Profile::home;
    const auto summary = brimvale::bench::generateTree(spec);
    ASSERT_GT(summary.hardLinks, 0);

    // Rebuilt from the walk: a pre visit opens a folder at zero, a post visit adds the folder's
    // total to its parent, and any other visit adds its allocated size to the open folder.
    std::map<std::string, std::int64_t> expected; // every folder's size
    std::vector<std::string> open;
    std::set<std::pair<dev_t, ino_t>> seen;
    FileWalker::walk(spec.root, [&](const FileWalker::Visit& visit) {
        if (visit.kind == FileWalker::VisitKind::directoryPre) {
            open.push_back(visit.path());
            expected[visit.path()] = 0;
        } else if (visit.kind == FileWalker::VisitKind::directoryPost) {
            const std::int64_t size = expected[open.back()];
            open.pop_back();
            if (!open.empty()) {
                expected[open.back()] += size;
            }
        } else {
            // A file with one link always counts. A file with several links counts only when its
            // device and inode pair is seen for the first time.
            const bool first = visit.entry.links <= 1 ||
                               seen.emplace(visit.entry.device, visit.entry.inode).second;
            expected[open.back()] += first ? visit.entry.allocatedSize : 0;
        }
        return FileWalker::Decision::proceed;
    });

    const auto root = SpaceLensScanner::scan(spec.root, 0, noLimit);
    ASSERT_NE(root, nullptr);
    std::map<std::string, std::int64_t> mapped;
    // An iterative depth-first pass collects every directory node's size. Equal maps mean every
    // folder is present and weighs exactly what the walk gives it.
    std::vector<const SpaceNode*> pending{root.get()};
    while (!pending.empty()) {
        const SpaceNode* node = pending.back();
        pending.pop_back();
        if (node->isDirectory) {
            mapped[node->path] = node->size;
        }
        for (const auto& child : node->children) {
            pending.push_back(child.get());
        }
    }
    EXPECT_EQ(mapped, expected);
    expectWellFormed(root, 0, noLimit);
}

TEST(SpaceLensScannerTest, ReportsTheListingAndEvery25000FilesAndStopsWhenCancelled) {
    TempDir dir;
    const std::string folder = dir / "Documents";
    makeDirs(folder);
    // 25,010 one-byte files in one folder, enough for progress messages during listing and for the
    // count to reach 25,000.
    for (int i = 0; i < 25'010; ++i) {
        const int fd =
            ::open((folder + "/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    const std::int64_t each = allocatedBytes(folder + "/f0");
    // The locale is fixed so that the thousands separator in the expected messages is a comma. It
    // is reset to the system locale after the scan.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::stop_source cancel;
    std::vector<std::string> messages;
    // The 1 GiB threshold leaves no file a node. The callback requests a stop at the first
    // counting message, so the scan ends just after 25,000 files.
    const auto root = SpaceLensScanner::scan(
        dir.path(), 1 << 30, 120,
        [&](const ScanProgress& progress) {
            EXPECT_FALSE(progress.fraction.has_value());
            messages.push_back(progress.message);
            if (progress.message.find(" files · ") != std::string::npos) {
                cancel.request_stop();
            }
        },
        cancel.get_token());
    QLocale::setDefault(QLocale::system());

    // The folder is seen growing while it is listed, then counted.
    ASSERT_GE(messages.size(), 2U);
    // Listing progress names the folder relative to the root, and the first report comes at 4,096
    // entries.
    EXPECT_EQ(messages.front(), "4,096 items listed · /Documents");
    for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
        EXPECT_NE(messages[i].find(" items listed · /Documents"), std::string::npos) << messages[i];
    }
    EXPECT_EQ(messages.back(), "25,000 files · /Documents");
    // The part found before the cancellation is returned, every open folder kept.
    ASSERT_NE(root, nullptr);
    // Only the 25,000 files counted before the stop are included, and the open Documents folder is
    // kept as the root's only child even though it is below the threshold.
    EXPECT_EQ(root->size, 25'000 * each);
    ASSERT_EQ(root->children.size(), 1U);
    EXPECT_EQ(root->children.front()->path, folder);
}

} // namespace
} // namespace ferrow

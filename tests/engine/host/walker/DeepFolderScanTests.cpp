// Folders nested deeper than a path can name are scanned like any other: every scan that walks a
// tree counts what lies in them, and one it cannot read is reported with its reason.
#include "host/clutter/ClutterScanner.h"
#include "host/clutter/DuplicateFinder.h"
#include "host/spacelens/SpaceLensScanner.h"
#include "host/walker/FileWalker.h"
#include "host/walker/FolderReader.h"

#include "support/DeepChain.h"
#include "support/TempDir.h"
#include "support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::DeepChain;
using testsupport::TempDir;

// Depth of the folder chain. The first test asserts that the bottom path is longer than PATH_MAX
// while level 2000 is shorter, so the files straddle that limit.
constexpr int levels = 4096;
// Levels holding a file: the first few with paths any call can name, the rest beyond PATH_MAX.
constexpr int fileLevels[] = {0, 1, 100, 1000, 2000, 2100, 3000, 4000, levels};
// The two levels whose files hold the same bytes; the second lies beyond PATH_MAX.
constexpr int twinLevels[] = {1, 4000};

// What a scan counted below the root, and the folders it reported it could not read.
struct Counted {
    // Full paths compared as a set, so the order in which a scan reports files does not matter.
    std::set<std::string> files;
    // Each scan fills this its own way: the walk sums allocatedSize, large and old sums file
    // sizes, and the space map takes its root total.
    std::int64_t bytes = 0;
    std::vector<UnreadableFolder> unreadable;
};

// name labels the traces and exempts the space map from the reason check; run turns a root into
// what that scan counted.
struct Scan {
    const char* name;
    std::function<Counted(const std::string& root)> run;
};

// Built once on the first call and shared by every test.
const std::vector<Scan>& scans() {
    static const std::vector<Scan> all{
        {"walk",
         [](const std::string& root) {
             Counted counted;
             FileWalker::Reports reports;
             // The errno value is turned into text, so it can be compared with strerror(EACCES).
             reports.unreadable = [&](const FileWalker::Entry& folder, int error) {
                 counted.unreadable.push_back({folder.path, std::strerror(error)});
             };
             FileWalker::walkHinted(
                 root,
                 [&](const FileWalker::Visit& visit) {
                     // Only file visits are counted; folder pre and post visits carry no file of
                     // their own.
                     if (visit.kind == FileWalker::VisitKind::file) {
                         counted.files.insert(visit.path());
                         counted.bytes += visit.entry.allocatedSize;
                     }
                     return FileWalker::Decision::proceed;
                 },
                 {}, {}, reports);
             return counted;
         }},
        {"large and old",
         [](const std::string& root) {
             ClutterOptions options;
             options.roots = {root};
             // A threshold of 1 byte lets every non-empty file pass as large, and all the files
             // here are 8192 bytes.
             options.minimumLargeSize = 1;
             LargeAndOldFiles found = ClutterScanner::largeAndOld(options);
             Counted counted;
             for (const ClutterFile& file : found.files) {
                 counted.files.insert(file.url);
                 counted.bytes += file.size;
             }
             counted.unreadable = std::move(found.unreadable);
             return counted;
         }},
        {"space map",
         [](const std::string& root) {
             Counted counted;
             const auto tree = SpaceLensScanner::scan(root, 0, 1'000'000);
             // With no tree the result stays empty, which then fails the equality checks instead
             // of dereferencing null.
             if (tree == nullptr) {
                 return counted;
             }
             // The root's size is taken rather than a per-file sum, so the tree's own total is
             // what gets checked.
             counted.bytes = tree->size;
             // An explicit stack keeps this 4096-level traversal out of deep recursion in the test
             // itself.
             std::vector<const SpaceNode*> pending{tree.get()};
             while (!pending.empty()) {
                 const SpaceNode* node = pending.back();
                 pending.pop_back();
                 if (!node->isDirectory) {
                     counted.files.insert(node->path);
                 }
                 if (node->unreadable) {
                     // The space map gives no reason text, so the reason stays empty.
                     counted.unreadable.push_back({node->path, {}});
                 }
                 for (const auto& child : node->children) {
                     pending.push_back(child.get());
                 }
             }
             return counted;
         }},
    };
    return all;
}

class DeepFolderScan : public ::testing::Test {
protected:
    // Puts one file at each level in fileLevels, recording its path and the byte count put returns
    // as the expected totals.
    DeepFolderScan() {
        for (const int level : fileLevels) {
            const bool twin = std::ranges::find(twinLevels, level) != std::end(twinLevels);
            // Distinct contents but for the twins, all of one length.
            const std::string contents(8192, twin ? 't' : static_cast<char>('a' + level % 26));
            // Every level's fill letter differs. For example, levels 0, 100 and 1000 use a, w and
            // m, and none gets t, so only the twins match.
            bytes_ += chain_.put(level, "file", contents);
            files_.insert(chain_.pathAt(level) + "/file");
        }
    }

    TempDir scratch_;
    // Declared after scratch_, and members are built in declaration order, so the temporary folder
    // exists before the chain is made inside it.
    const DeepChain chain_{scratch_ / "deep", levels};
    std::set<std::string> files_;
    std::int64_t bytes_ = 0;
};

TEST_F(DeepFolderScan, EveryScanCountsTheFilesBeyondPathMax) {
    // These guard the premise: if the bottom path were not past PATH_MAX, the test would prove
    // nothing about deep folders.
    ASSERT_GT(chain_.pathAt(levels).size(), static_cast<std::size_t>(PATH_MAX));
    ASSERT_LT(chain_.pathAt(2000).size(), static_cast<std::size_t>(PATH_MAX));
    for (const Scan& scan : scans()) {
        SCOPED_TRACE(scan.name);
        const Counted counted = scan.run(chain_.top());
        EXPECT_EQ(counted.files, files_);
        EXPECT_EQ(counted.bytes, bytes_);
        EXPECT_TRUE(counted.unreadable.empty());
    }
}

TEST_F(DeepFolderScan, TheDuplicateSearchComparesAFileBeyondPathMax) {
    // Only the two all-'t' files share contents, so exactly one set of exactly those two paths is
    // expected.
    const DuplicateSearch found = DuplicateFinder::find({chain_.top()}, 1, {});
    ASSERT_EQ(found.sets.size(), 1U);
    std::vector<std::string> paths;
    for (const ClutterFile& file : found.sets.front().files) {
        paths.push_back(file.url);
    }
    std::ranges::sort(paths);
    std::vector<std::string> twins;
    for (const int level : twinLevels) {
        twins.push_back(chain_.pathAt(level) + "/file");
    }
    std::ranges::sort(twins);
    EXPECT_EQ(paths, twins);
    EXPECT_TRUE(found.unreadable.empty());
    // Hashing the shallow and the deep twin separately shows that the deep file is read in full by
    // its path alone.
    const auto deepHash = DuplicateFinder::hash(twins.front());
    EXPECT_TRUE(deepHash.has_value());
    EXPECT_EQ(deepHash, DuplicateFinder::hash(twins.back()));
}

TEST_F(DeepFolderScan, AClosedFolderBeyondPathMaxIsReportedWithItsReason) {
    constexpr int closed = 3500;
    // Mode 0 on the folder at level 3500 removes every permission on it.
    chain_.setMode(closed, 0);
    const std::string closedPath = chain_.pathAt(closed);
    std::set<std::string> reachable;
    // The files still reachable are those not under the closed folder: levels 0 to 3000, leaving
    // out 4000 and 4096.
    std::ranges::copy_if(files_, std::inserter(reachable, reachable.end()),
                         [&](const std::string& file) { return !file.starts_with(closedPath); });
    testsupport::WithoutFileOverride asUser;
    // The test asserts that permissions bind this process, since otherwise mode 0 would not block
    // anything.
    ASSERT_TRUE(asUser.permissionsApply());
    for (const Scan& scan : scans()) {
        SCOPED_TRACE(scan.name);
        const Counted counted = scan.run(chain_.top());
        EXPECT_EQ(counted.files, reachable);
        // Only the closed folder itself is reported, not the folders below it that could not be
        // reached.
        ASSERT_EQ(counted.unreadable.size(), 1U);
        EXPECT_EQ(counted.unreadable.front().path, closedPath);
        if (std::string(scan.name) != "space map") { // the map marks the folder, with no words
            EXPECT_EQ(counted.unreadable.front().reason, std::strerror(EACCES));
        }
    }
    const DuplicateSearch found = DuplicateFinder::find({chain_.top()}, 1, {});
    // The deep twin at level 4000 lies inside the closed folder, so no duplicate set is left.
    EXPECT_TRUE(found.sets.empty());
    ASSERT_EQ(found.unreadable.size(), 1U);
    EXPECT_EQ(found.unreadable.front(), (UnreadableFolder{closedPath, std::strerror(EACCES)}));
}

// Where no parent is kept open, a deep folder is opened from the longest leading path a call can
// name, one folder at a time below it, never through a link.
TEST_F(DeepFolderScan, AFolderBeyondPathMaxOpensByItsPathAlone) {
    // The path is longer than PATH_MAX. A descriptor of 0 or more means success; a negative result
    // leaves the cause in errno.
    const int bottom = walker::openFolderAtPath(chain_.pathAt(levels));
    ASSERT_GE(bottom, 0) << std::strerror(errno);
    struct stat info {};
    // A stat relative to the descriptor, without following links, shows that it really is the
    // bottom folder holding file.
    EXPECT_EQ(::fstatat(bottom, "file", &info, AT_SYMLINK_NOFOLLOW), 0);
    ::close(bottom);

    const std::string throughLink = chain_.pathAt(3000) + "/link";
    const int parent = walker::openFolderAtPath(chain_.pathAt(3000));
    ASSERT_GE(parent, 0);
    // The link is made relative to the folder's descriptor, so no long path is passed. It points
    // back to the scratch root, where deep begins again.
    ASSERT_EQ(::symlinkat(scratch_.path().c_str(), parent, "link"), 0);
    ::close(parent);
    // Both the link itself and a folder reached through it fail to open.
    EXPECT_LT(walker::openFolderAtPath(throughLink), 0);
    EXPECT_LT(walker::openFolderAtPath(throughLink + "/deep"), 0);
    EXPECT_LT(walker::openFolderAtPath(chain_.pathAt(3000) + "/missing"), 0);
    // A missing last component fails with ENOENT set in errno.
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace ferrow

// The walker reads folders ahead on worker threads; these tests hold it to the plain sequential
// hierarchy walk (glibc fts: physical, one device, no sorting), visit for visit.
#include "host/walker/FileWalker.h"

#include "support/ScopedMount.h"
#include "support/TempDir.h"
#include "support/WithoutFileOverride.h"

#include "TreeGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <fts.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::ScopedMount;
using testsupport::TempDir;
using testsupport::writeFile;
using Decision = FileWalker::Decision;
using Kind = FileWalker::VisitKind;
using Visitor = FileWalker::Visitor;

// Everything a visit carries.
struct Seen {
    Kind kind;
    std::string path;
    int level;
    std::int64_t size;
    std::int64_t modified;
    std::int64_t accessed;
    mode_t mode;
    dev_t device;
    ino_t inode;

    // Comparing all nine fields means any difference in order, level, size, times, mode, device or
    // inode between two walks fails the match.
    auto tie() const {
        return std::tie(kind, path, level, size, modified, accessed, mode, device, inode);
    }
    bool operator==(const Seen& other) const { return tie() == other.tie(); }
};

// Prints only a subset of the fields, enough to find the mismatched visit in a failure message.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << static_cast<int>(seen.kind) << " " << seen.path << " level " << seen.level
               << " size " << seen.size << " inode " << seen.inode;
}

Seen seenOf(const FileWalker::Visit& visit) {
    // Times are cut to whole seconds because the reference walk builds them from st_mtime and
    // st_atime seconds, so finer precision from the walker cannot cause a mismatch.
    const auto seconds = [](std::chrono::system_clock::time_point when) {
        return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    };
    const auto& entry = visit.entry;
    return {visit.kind,
            entry.path,
            entry.level,
            entry.allocatedSize,
            seconds(entry.modified),
            seconds(entry.accessed),
            entry.mode,
            entry.device,
            entry.inode};
}

// The reference: a plain fts walk, physical, one device, siblings in listing order. It changes
// into each folder it reads, so that items deeper than a path can name are read too.
void ftsWalk(const std::string& root, const Visitor& visitor, std::stop_token stop) {
    // fts_open takes a null-terminated array of writable char pointers, so the root is copied.
    std::string copy = root;
    char* roots[] = {copy.data(), nullptr};
    // FTS_PHYSICAL reports symbolic links rather than following them, FTS_XDEV keeps the walk off
    // other devices, and no comparator leaves siblings in the order the folder lists them.
    FTS* tree = ::fts_open(roots, FTS_PHYSICAL | FTS_XDEV, nullptr);
    ASSERT_NE(tree, nullptr);
    FileWalker::Entry entry;
    while (FTSENT* item = ::fts_read(tree)) {
        Kind kind = Kind::file;
        // Regular files, symbolic links, dangling links and other types all map to file visits.
        // Other codes fall to default and are dropped: FTS_DNR for a folder that could not be read
        // (so it gets a pre-visit but no post-visit), FTS_NS for an entry whose status failed,
        // FTS_DC for a cycle, and FTS_ERR.
        switch (item->fts_info) {
        case FTS_F:
        case FTS_SL:
        case FTS_SLNONE:
        case FTS_DEFAULT:
            kind = Kind::file;
            break;
        case FTS_D:
            kind = Kind::directoryPre;
            break;
        case FTS_DP:
            kind = Kind::directoryPost;
            break;
        default:
            continue;
        }
        const struct stat& info = *item->fts_statp;
        entry.path.assign(item->fts_path, item->fts_pathlen);
        entry.level = item->fts_level;
        // Only files carry a size; st_blocks counts 512-byte units, so 8 blocks give 4096 bytes.
        entry.allocatedSize = kind == Kind::file ? info.st_blocks * 512 : 0;
        entry.modified = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtime));
        entry.accessed = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_atime));
        entry.mode = info.st_mode;
        entry.device = info.st_dev;
        entry.inode = info.st_ino;
        const Decision decision = visitor(FileWalker::Visit{kind, entry});
        // skipChildren only means something on a folder's pre-visit, where FTS_SKIP keeps fts from
        // descending.
        if (decision == Decision::skipChildren && kind == Kind::directoryPre) {
            ::fts_set(tree, item, FTS_SKIP);
        }
        // The stop is checked after the visitor runs, so the visit that caused it is recorded by
        // both walks.
        if (decision == Decision::stop || stop.stop_requested()) {
            break;
        }
    }
    ::fts_close(tree);
}

using Walk = std::function<void(const std::string&, const Visitor&, std::stop_token)>;

// The visits of one walk under a rule that answers each visit from its path and its number.
std::vector<Seen> record(const Walk& walk, const std::string& root,
                         const std::function<Decision(const Seen&, std::size_t)>& answer,
                         std::size_t stopTokenAt) {
    // stopTokenAt of 0 never matches, because seen has at least one entry when the count is
    // checked.
    std::vector<Seen> seen;
    std::stop_source cancel;
    walk(
        root,
        [&](const FileWalker::Visit& visit) {
            seen.push_back(seenOf(visit));
            if (seen.size() == stopTokenAt) {
                cancel.request_stop();
            }
            // The answer receives the 1-based number of the visit just recorded.
            return answer(seen.back(), seen.size());
        },
        cancel.get_token());
    return seen;
}

// The hash depends only on the path, so both walks skip the same folders within a run.
std::size_t pathHash(const std::string& path) {
    return std::hash<std::string>{}(path);
}

// A chain of folders whose paths grow past PATH_MAX, a file in each; made and removed relative to
// open folders, since no path can name the deepest of them.
class DeepChain {
public:
    // Each level adds a 200-character name and a slash, so the path grows 201 characters per
    // level. With PATH_MAX 4096 and a 50-character base, the loop makes 23 levels and the deepest
    // path reaches 4673 characters.
    explicit DeepChain(const std::string& base) : base_(base) {
        int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
        const std::string name(200, 'n');
        for (std::size_t length = base.size(); length < PATH_MAX + 400; length += 201) {
            ::mkdirat(fd, name.c_str(), 0755);
            // Each level is opened relative to the previous descriptor, since an absolute path
            // would soon pass PATH_MAX.
            const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            ::close(::openat(fd, "file", O_CREAT | O_WRONLY, 0644));
            ++depth_;
        }
        ::close(fd);
    }
    // Removal starts again from an open base, relative to descriptors, because the deepest levels
    // cannot be named by path.
    ~DeepChain() { removeBelow(::open(base_.c_str(), O_RDONLY | O_DIRECTORY), depth_); }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

private:
    // Recurses to the deepest level first, so each folder is empty by the time unlinkat removes
    // it. At each level the file goes after the folder below it, and then the descriptor is
    // closed; depth 0 removes only the file.
    static void removeBelow(int fd, int depth) {
        const std::string name(200, 'n');
        if (depth > 0) {
            removeBelow(::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY), depth - 1);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        }
        ::unlinkat(fd, "file", 0);
        ::close(fd);
    }
    std::string base_;
    int depth_ = 0;
};

class ReadAheadWalkTest : public ::testing::Test {
protected:
    // The tree is built once for the whole suite, with a fixed seed so every run walks the same
    // 12,000 generated files. The extra entries are the special cases the walk must match fts on.
    static void SetUpTestSuite() {
        fixture_ = std::make_unique<TempDir>();
        brimvale::bench::TreeSpec spec;
        spec.root = *fixture_ / "home";
        spec.files = 12'000;
        spec.seed = 11;
        spec.sizeScale = 0.001;
        brimvale::bench::generateTree(spec);
        writeFile(*fixture_ / "home/locked/a/secret", "s");
        writeFile(*fixture_ / "home/locked-files/visible", "v");
        testsupport::makeDirs(*fixture_ / "home/empty");
        testsupport::makeDirs(*fixture_ / "home/volume");
        testsupport::makeDirs(*fixture_ / "home/Projects/loop");
        ::chmod((*fixture_ / "home/locked").c_str(), 0);
        ::chmod((*fixture_ / "home/locked-files").c_str(), 0444);
        deep_ = std::make_unique<DeepChain>(*fixture_ / "home/Documents");
        volume_ = std::make_unique<ScopedMount>(ScopedMount::memory(*fixture_ / "home/volume"));
        // The memory mount may fail, so the file on the other device is written only when it
        // succeeded.
        if (volume_->mounted()) {
            writeFile(*fixture_ / "home/volume/elsewhere/file", "e");
        }
        // A folder bound inside itself closes a cycle on the same device.
        loop_ = std::make_unique<ScopedMount>(*fixture_ / "home/Projects",
                                              *fixture_ / "home/Projects/loop", nullptr, MS_BIND);
    }
    // Unmounting first and restoring permissions before the TempDir is reset lets its removal
    // reach every entry.
    static void TearDownTestSuite() {
        loop_.reset();
        volume_.reset();
        deep_.reset();
        ::chmod((*fixture_ / "home/locked").c_str(), 0755);
        ::chmod((*fixture_ / "home/locked-files").c_str(), 0755);
        fixture_.reset();
    }

    static std::string root() { return *fixture_ / "home"; }

    // Static so that every test in the suite shares the one fixture built in SetUpTestSuite.
    static inline std::unique_ptr<TempDir> fixture_;
    static inline std::unique_ptr<DeepChain> deep_;
    static inline std::unique_ptr<ScopedMount> volume_;
    static inline std::unique_ptr<ScopedMount> loop_;
};

TEST_F(ReadAheadWalkTest, VisitsEqualThePlainWalkOnAGeneratedTree) {
    struct Case {
        const char* name;
        std::string root;
        std::function<Decision(const Seen&, std::size_t)> answer;
        std::size_t stopTokenAt = 0;
    };
    const auto proceed = [](const Seen&, std::size_t) { return Decision::proceed; };
    const std::vector<Case> cases{
        {"everything", root(), proceed},
        {"root with a trailing slash", root() + "/", proceed},
        {"a subfolder", root() + "/Projects", proceed},
        {"a file as root", root() + "/Specials/with space.txt", proceed},
        {"a link as root", root() + "/Specials/link-to-folder", proceed},
        {"a missing root", root() + "/missing", proceed},
        {"every third folder skipped", root(),
         [](const Seen& seen, std::size_t) {
             // Skips the children of each folder below the root whose path hash is divisible by
             // three; the root itself is never skipped.
             return seen.kind == Kind::directoryPre && seen.level > 0 &&
                            pathHash(seen.path) % 3 == 0
                        ? Decision::skipChildren
                        : Decision::proceed;
         }},
        {"the root skipped", root(),
         [](const Seen&, std::size_t) { return Decision::skipChildren; }},
        {"stopped by the visitor part-way", root(),
         [](const Seen&, std::size_t count) {
             // The visitor stops the walk at its 9,000th visit; the next case instead cancels
             // through the stop token at the 15,000th.
             return count == 9'000 ? Decision::stop : Decision::proceed;
         }},
        {"stopped by cancellation part-way", root(), proceed, 15'000},
    };

    testsupport::WithoutFileOverride asUser;
    // The comparison needs the locked folders to stay closed to this process, so the test ends
    // here if permissionsApply says they are not.
    ASSERT_TRUE(asUser.permissionsApply());
    // First walks settle the folders' access times, which reading a folder may move (the plain
    // walk does not read a folder it cannot change into).
    record(ftsWalk, root(), proceed, 0);
    // One walk of each kind runs first so that access times have settled before any visits are
    // compared.
    record(FileWalker::walk, root(), proceed, 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto fast = record(FileWalker::walk, test.root, test.answer, test.stopTokenAt);
        const auto plain = record(ftsWalk, test.root, test.answer, test.stopTokenAt);
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // ASSERT ends the case at the first differing visit, so only one mismatch is reported.
            ASSERT_EQ(fast[i], plain[i]) << "visit " << i;
        }
        // Folders left out of the reading ahead, entered or skipped alike, are read when the
        // walk reaches them: the visits stay the same.
        const auto hinted = record(
            [](const std::string& from, const Visitor& visitor, std::stop_token stop) {
                // The hint answers from the hash of a name, so the split between hinted and
                // unhinted names is fixed for a name within a run.
                FileWalker::walkHinted(
                    from, visitor,
                    [](std::string_view name) { return std::hash<std::string_view>{}(name) % 2; },
                    stop);
            },
            test.root, test.answer, test.stopTokenAt);
        // The hinted walk must give exactly the plain walk's visits, compared as whole vectors.
        ASSERT_EQ(hinted, plain);
    }
}

// Checks that each special case really made it into the fixture, so the equality test is not
// passing over an empty case.
TEST_F(ReadAheadWalkTest, TheFixtureHoldsWhatTheWalkMustHandle) {
    testsupport::WithoutFileOverride asUser;
    const auto seen = record(
        FileWalker::walk, root(), [](const Seen&, std::size_t) { return Decision::proceed; }, 0);
    const auto count = [&](Kind kind, const std::string& path) {
        return std::count_if(seen.begin(), seen.end(), [&](const Seen& item) {
            return item.kind == kind && item.path == path;
        });
    };
    // Folder visits add to the 12,000 generated files, so the total must exceed that number.
    EXPECT_GT(seen.size(), 12'000U);
    // Unreadable: announced, not entered, never closed.
    EXPECT_EQ(count(Kind::directoryPre, root() + "/locked"), 1);
    EXPECT_EQ(count(Kind::directoryPost, root() + "/locked"), 0);
    // Listed but no item's status can be read: nothing inside is visited.
    EXPECT_EQ(count(Kind::file, root() + "/locked-files/visible"), 0);
    EXPECT_EQ(count(Kind::directoryPost, root() + "/locked-files"), 1);
    EXPECT_EQ(count(Kind::directoryPost, root() + "/empty"), 1);
    if (volume_->mounted()) {
        EXPECT_EQ(count(Kind::directoryPre, root() + "/volume"), 1);
        EXPECT_EQ(count(Kind::directoryPost, root() + "/volume"), 1);
        // The mount point itself gets both visits, but nothing on the other device is entered.
        EXPECT_EQ(count(Kind::directoryPre, root() + "/volume/elsewhere"), 0);
    }
    if (loop_->mounted()) {
        // The folder bound inside its own parent is not visited at all, not even announced, so the
        // cycle never opens.
        EXPECT_EQ(count(Kind::directoryPre, root() + "/Projects/loop"), 0);
    }
    const auto longest =
        std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
            return a.path.size() < b.path.size();
        });
    // The chain below Documents is walked past the longest path a call can name.
    EXPECT_GT(longest->path.size(), static_cast<std::size_t>(PATH_MAX));
}

} // namespace
} // namespace ferrow

/*
 * Tests DuplicateFinder and the pieces it is built from: candidate indexing, the staged content
 * comparison, digests, and ContentFile's open checks. Sets are checked against setsByWholeDigest,
 * which groups files only by length and whole-file digest. Set ids are checked against the device
 * and inode of each set's first file in FileWalker order. Other cases cover ordering, threads, a
 * low open-file limit, skipped folders, links and special files, access times, permissions,
 * progress, cancellation, minimum sizes and exclusions.
 */
#include "host/clutter/ClutterScanner.h"
#include "host/clutter/ContentDigest.h"
#include "host/clutter/DuplicateComparison.h"
#include "host/clutter/DuplicateFinder.h"
#include "host/clutter/DuplicateIndex.h"
#include "host/walker/FileWalker.h"

#include "ClutterFixtures.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;
using Time = std::chrono::system_clock::time_point;
using std::chrono::seconds;
using PathSets = std::set<std::set<std::string>>;

constexpr std::int64_t KiB = 1024;

// Reproducible bytes: the same seed gives the same content.
std::string bytes(std::size_t size, unsigned seed) {
    // mt19937 has a fixed, standard sequence, so one seed gives identical bytes on every run and
    // platform.
    std::mt19937 generator(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(generator());
    }
    return text;
}

// The SHA-256 digest of the bytes in hex, formatted with the library's own hexString so it
// compares directly with DuplicateFinder::hash.
std::string sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return clutter::hexString(std::to_array(digest));
}

// Keeps only which paths were grouped together, dropping set order, file order, ids and metadata.
PathSets pathSets(const std::vector<DuplicateSet>& sets) {
    PathSets result;
    for (const DuplicateSet& set : sets) {
        std::set<std::string> paths;
        for (const ClutterFile& file : set.files) {
            paths.insert(file.url);
        }
        result.insert(paths);
    }
    return result;
}

// The files below `root` in walk order.
std::vector<std::string> walkOrder(const std::string& root) {
    std::vector<std::string> paths;
    FileWalker::walk(root, [&](const FileWalker::Visit& visit) {
        if (visit.kind == FileWalker::VisitKind::file) {
            paths.push_back(visit.path());
        }
        return FileWalker::Decision::proceed;
    });
    return paths;
}

// The id a set must have: device and inode, in hexadecimal, of its first file in `order`.
std::string expectedId(const DuplicateSet& set, const std::vector<std::string>& order) {
    // Finds the first walked path that belongs to the set, then prints st_dev and st_ino in
    // hexadecimal joined by a colon: device 0x803 and inode 0x1a2b give "803:1a2b". A text that
    // can't match an id comes back when nothing matches.
    const auto first = std::find_if(order.begin(), order.end(), [&](const std::string& path) {
        return std::any_of(set.files.begin(), set.files.end(),
                           [&](const ClutterFile& file) { return file.url == path; });
    });
    struct stat info {};
    if (first == order.end() || ::stat(first->c_str(), &info) != 0) {
        return "no file of the set walked";
    }
    std::ostringstream text;
    text << std::hex << info.st_dev << ':' << info.st_ino;
    return text.str();
}

// The sets by whole-file digests alone, without the staged narrowing: every regular, visible
// file of at least `minimumSize` allocated bytes, grouped by length and whole-content digest.
PathSets setsByWholeDigest(const std::string& root, std::int64_t minimumSize) {
    // The key pairs apparent length with digest, so files of different lengths never share a
    // group.
    std::map<std::pair<std::uintmax_t, std::string>, std::set<std::string>> groups;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = item.path().string();
        // is_regular_file follows links, so links to files are dropped separately. Only the file's
        // own name is tested for a leading dot.
        if (!item.is_regular_file() || item.is_symlink() ||
            item.path().filename().string().starts_with('.') ||
            allocatedBytes(path) < minimumSize) {
            continue;
        }
        // Files whose digest can't be read are left out of every group.
        if (const auto digest = DuplicateFinder::hash(path)) {
            groups[{item.file_size(), *digest}].insert(path);
        }
    }
    PathSets sets;
    for (const auto& [key, paths] : groups) {
        if (paths.size() >= 2) {
            sets.insert(paths);
        }
    }
    return sets;
}

class DuplicateFinderTest : public ::testing::Test {
protected:
    // The three empty arguments are the exclusions, the progress callback and the stop token, in
    // the order other tests fill them. A threads value of 0 is passed through as is.
    std::vector<DuplicateSet> find(std::int64_t minimumSize = 1, int threads = 0) {
        return DuplicateFinder::find({root.path()}, minimumSize, {}, {}, {}, threads).sets;
    }

    TempDir root;
};

TEST_F(DuplicateFinderTest, CopiesFormOneSetOldestFirstNamedByTheirFirstFile) {
    // Three 2 MiB copies modified at 2000, 1000 and 3000 s, plus a different 2 MiB file. The set
    // must list b/original, a/copy and c/third, oldest first.
    const std::string content = bytes(2 * 1024 * KiB, 1);
    writeFile(root / "a/copy", content);
    writeFile(root / "b/original", content);
    writeFile(root / "c/third", content);
    writeFile(root / "other", bytes(2 * 1024 * KiB, 2));
    setFileTimes(root / "a/copy", Time(seconds(2000)), Time(seconds(2000)));
    setFileTimes(root / "b/original", Time(seconds(1000)), Time(seconds(1000)));
    setFileTimes(root / "c/third", Time(seconds(3000)), Time(seconds(3000)));

    // All four files pass the 1 MiB minimum, but only the three copies form a set.
    const std::vector<DuplicateSet> sets = find(1024 * KiB);
    ASSERT_EQ(sets.size(), 1u);
    const DuplicateSet& set = sets.front();
    // The id comes from the first file walked, not from the keeper, which here is b/original.
    EXPECT_EQ(set.id, expectedId(set, walkOrder(root.path())));
    ASSERT_EQ(set.files.size(), 3u);
    EXPECT_EQ(set.files[0].url, root / "b/original");
    EXPECT_EQ(set.files[1].url, root / "a/copy");
    EXPECT_EQ(set.files[2].url, root / "c/third");
    EXPECT_EQ(set.keeper().url, root / "b/original");
    EXPECT_EQ(set.files[0].size, allocatedBytes(root / "b/original"));
    EXPECT_EQ(set.files[0].modified, Time(seconds(1000)));
    // Reclaimable is the allocation of the two copies that aren't kept.
    EXPECT_EQ(set.reclaimable(),
              allocatedBytes(root / "a/copy") + allocatedBytes(root / "c/third"));
}

TEST_F(DuplicateFinderTest, SetsComeLargestReclaimableFirstAndEqualDatesKeepWalkOrder) {
    // Two pairs with equal dates. The 300 KiB pair reclaims more and comes first, and within it
    // the equal dates leave the files in walk order.
    writeFile(root / "small-1", bytes(100 * KiB, 3));
    writeFile(root / "small-2", bytes(100 * KiB, 3));
    writeFile(root / "big-1", bytes(300 * KiB, 4));
    writeFile(root / "big-2", bytes(300 * KiB, 4));
    for (const char* name : {"small-1", "small-2", "big-1", "big-2"}) {
        setFileTimes(root / name, Time(seconds(500)), Time(seconds(500)));
    }
    const std::vector<DuplicateSet> sets = find();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_GT(sets[0].reclaimable(), sets[1].reclaimable());

    // Walk order of the big files only, since the first file of the big set must be whichever the
    // walker met first.
    std::vector<std::string> walkOrder;
    FileWalker::walk(root.path(), [&](const FileWalker::Visit& visit) {
        if (visit.kind == FileWalker::VisitKind::file &&
            visit.path().find("big") != std::string::npos) {
            walkOrder.push_back(visit.path());
        }
        return FileWalker::Decision::proceed;
    });
    EXPECT_EQ(sets[0].files[0].url, walkOrder.front());
}

// The staged narrowing (length, head digest, whole content read side by side) finds exactly the
// sets that whole-file digests alone find.
TEST_F(DuplicateFinderTest, StagedComparisonFindsTheSameSetsAsWholeDigestsAlone) {
    const std::size_t size = 300 * KiB;
    const std::string base = bytes(size, 10);
    // XOR with a nonzero byte changes exactly one byte of base, so each variant differs from base
    // at that position only.
    const auto variant = [&](std::size_t position) {
        std::string text = base;
        text[position] = static_cast<char>(text[position] ^ 0x5a);
        return text;
    };
    // Same head, different tails; a difference on either side of the head's end; copies of
    // each; a copy that differs in its very last byte.
    writeFile(root / "same/base-1", base);
    writeFile(root / "same/base-2", base);
    writeFile(root / "same/base-3", base);
    writeFile(root / "tail/at-end", variant(size - 1));
    writeFile(root / "tail/at-end-copy", variant(size - 1));
    writeFile(root / "tail/mid", variant(200 * KiB));
    writeFile(root / "head/last-head-byte", variant(65'535));
    writeFile(root / "head/first-tail-byte", variant(65'536));
    writeFile(root / "head/first-tail-byte-copy", variant(65'536));
    writeFile(root / "head/first", variant(0));
    // Either side of the longest step of the side-by-side reading (a step's end when a length has
    // few files; the files of this length share the buffer in shorter steps).
    writeFile(root / "chunk/end", variant(clutter::contentChunk - 1));
    writeFile(root / "chunk/start", variant(clutter::contentChunk));
    writeFile(root / "chunk/start-copy", variant(clutter::contentChunk));
    // Files of at most 64 KiB are whole after their head.
    writeFile(root / "tiny/a", bytes(64 * KiB, 11));
    writeFile(root / "tiny/b", bytes(64 * KiB, 11));
    writeFile(root / "tiny/c", bytes(64 * KiB, 12));
    writeFile(root / "empty/a", "");
    writeFile(root / "empty/b", "");
    // More same-head files of one length than are read side by side.
    const std::string crowdBase = bytes(80 * KiB, 13);
    // 40 files of 80 KiB differ only in their last byte, i % 7. That gives seven sets: values 0 to
    // 4 with six files each and values 5 and 6 with five each, since 40 = 5 × 7 + 5.
    for (int i = 0; i < 40; ++i) {
        std::string text = crowdBase;
        text.back() = static_cast<char>(i % 7);
        writeFile(root / ("crowd/" + std::to_string(i)), text);
    }

    // The oracle runs with the same minimum, so the empty files are judged alike at 0 and at 1.
    for (const std::int64_t minimumSize : {std::int64_t{0}, std::int64_t{1}}) {
        const std::vector<DuplicateSet> sets = find(minimumSize);
        const PathSets expected = setsByWholeDigest(root.path(), minimumSize);
        EXPECT_EQ(pathSets(sets), expected) << "minimum size " << minimumSize;
        const std::vector<std::string> order = walkOrder(root.path());
        std::set<std::string> ids;
        for (const DuplicateSet& set : sets) {
            EXPECT_EQ(set.id, expectedId(set, order));
            ids.insert(set.id);
        }
        // Ids come from a device and inode, so no two sets may share one.
        EXPECT_EQ(ids.size(), sets.size()) << "two sets share an id";
    }
    const PathSets found = pathSets(find());
    EXPECT_TRUE(found.contains({root / "same/base-1", root / "same/base-2", root / "same/base-3"}));
    EXPECT_TRUE(
        found.contains({root / "head/first-tail-byte", root / "head/first-tail-byte-copy"}));
    // Copies of base, at-end, first-tail-byte and chunk start; the tiny pair; the crowd by i % 7.
    // Empty files allocate nothing and so stay below a minimum of 1 byte.
    EXPECT_EQ(found.size(), 4u + 1u + 7u);
}

// Files of one length too many to be read whole side by side share the thread's buffer in
// shorter steps: a difference on either side of a step's end, or in the last byte, still splits
// them, and copies still pair.
TEST_F(DuplicateFinderTest, ManyFilesOfOneLengthReadInSharedStepsFindTheSameSets) {
    // sideBySideStep(16) is the step used when 16 files of one length share the buffer. The size
    // is one read for a lone file yet longer than two such steps.
    constexpr std::size_t files = 16;
    const std::size_t step = clutter::sideBySideStep(files);
    const std::size_t size = clutter::contentChunk - 100; // whole in one read when read alone
    ASSERT_GT(size, 2 * step);
    const std::string base = bytes(size, 20);
    const auto variant = [&](std::size_t position) {
        std::string text = base;
        text[position] = static_cast<char>(text[position] ^ 0x3c);
        return text;
    };
    // Differences at bytes 4095 and 4096, on either side of the first and second step ends, and in
    // the last byte. Each position has a copy.
    const std::vector<std::size_t> positions{4095, 4096, step - 1, step, 2 * step - 1, size - 1};
    for (const std::size_t position : positions) {
        const std::string name = "steps/at-" + std::to_string(position);
        writeFile(root / name, variant(position));
        writeFile(root / (name + "-copy"), variant(position));
    }
    writeFile(root / "steps/base", base);
    writeFile(root / "steps/base-copy", base);
    writeFile(root / "steps/base-other-copy", base);
    // A lone variant beside them, as many files as `files` in all.
    writeFile(root / "steps/lone", variant(size / 2));

    const std::vector<DuplicateSet> sets = find();
    EXPECT_EQ(pathSets(sets), setsByWholeDigest(root.path(), 1));
    const PathSets found = pathSets(sets);
    // Six variant pairs and the base trio make seven sets, and the lone variant pairs with
    // nothing. The files total 12 + 3 + 1 = 16.
    EXPECT_EQ(found.size(), positions.size() + 1);
    EXPECT_TRUE(found.contains(
        {root / "steps/base", root / "steps/base-copy", root / "steps/base-other-copy"}));
    EXPECT_TRUE(found.contains({root / ("steps/at-" + std::to_string(step)),
                                root / ("steps/at-" + std::to_string(step) + "-copy")}));
}

// Several threads give exactly the result of the calling thread alone, order included.
TEST_F(DuplicateFinderTest, ThreadsChangeNothingInTheResult) {
    // Many lists of one length, with copies, same heads and different tails, and mixed dates.
    std::mt19937 generator(7);
    // 300 files in 9 folders. Lengths are six values from 64 KiB to 214 KiB in 30 KiB steps and
    // contents come from eight seeds. About a third have a changed last byte, and modification
    // times run from 0 to 4 s. Lists thus hold copies, same heads with different tails, and equal
    // dates. One generator drawn in a fixed order makes every run build the same files.
    for (int i = 0; i < 300; ++i) {
        const std::size_t size = 64 * KiB + (generator() % 6) * 30 * KiB;
        std::string text = bytes(size, generator() % 8);
        if (generator() % 3 == 0) {
            text.back() = static_cast<char>(generator() % 3);
        }
        const std::string path = root / ("d" + std::to_string(i % 9) + "/f" + std::to_string(i));
        writeFile(path, text);
        setFileTimes(path, Time(seconds(generator() % 5)), Time(seconds(0)));
    }
    const std::vector<DuplicateSet> sequential = find(1, 1);
    ASSERT_GT(sequential.size(), 10u);
    for (const int threads : {2, 3, 8}) {
        // Equality of the result vectors compares set order, ids and files, so the number of
        // workers must not change the order.
        EXPECT_EQ(find(1, threads), sequential) << threads << " threads";
    }
}

// A process allowed few open files still compares every file: workers open fewer at once rather
// than fail to open some, which would drop those files from their sets unseen.
TEST_F(DuplicateFinderTest, FewOpenFilesAllowedStillFindEverySet) {
    // 200 different 8 KiB contents, three copies each in c0, c1 and c2: 600 files and 200 sets.
    for (unsigned set = 0; set < 200; ++set) {
        const std::string text = bytes(8 * KiB, set);
        for (int copy = 0; copy < 3; ++copy) {
            writeFile(root / ("c" + std::to_string(copy) + "/f" + std::to_string(set)), text);
        }
    }
    const PathSets expected = setsByWholeDigest(root.path(), 1);
    ASSERT_EQ(expected.size(), 200u);

    // Lowers the soft open-file limit for its scope and restores it on exit. min keeps a limit
    // already below the requested one.
    struct LowerLimit {
        rlimit saved{};
        explicit LowerLimit(rlim_t most) {
            EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
            rlimit lowered = saved;
            lowered.rlim_cur = std::min(most, saved.rlim_cur);
            EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        }
        ~LowerLimit() { ::setrlimit(RLIMIT_NOFILE, &saved); }
    };
    std::vector<DuplicateSet> sets;
    {
        const LowerLimit limit(128);
        // The inner scope restores the limit before the comparison with the oracle runs.
        sets = find(1, 16);
    }
    EXPECT_EQ(pathSets(sets), expected);
}

TEST_F(DuplicateFinderTest, EmptyCandidateListsGiveNothingOnAnyNumberOfThreads) {
    const std::string content = bytes(100 * KiB, 12);
    writeFile(root / "a", content);
    writeFile(root / "b", content);
    writeFile(root / "c", bytes(20 * KiB, 13));
    writeFile(root / "d", bytes(20 * KiB, 13));
    using Lists = std::vector<std::vector<clutter::DuplicateCandidate>>;
    // The real index gives two candidate lists here, each holding one pair, and comparing them
    // gives the reference sets.
    const Lists found = clutter::indexCandidates({root.path()}, 1, {}, {}, {}).lists;
    ASSERT_EQ(found.size(), 2u);
    const auto expected = clutter::compareCandidates(found, {}, {}, 1);
    ASSERT_EQ(expected.size(), 2u);

    // Lists that are all empty must give no sets. Empty lists around the two real ones must change
    // nothing in the result, on any number of threads.
    const std::vector<std::pair<Lists, std::size_t>> cases{
        {Lists{{}}, 0},
        {Lists{{}, {}, {}}, 0},
        {Lists{{}, found[0], {}, found[1], {}}, 2},
    };
    for (const auto& [lists, setCount] : cases) {
        for (const int threads : {1, 2, 4}) {
            // On a thread of its own, so that a comparison that never returns fails the test
            // instead of hanging it.
            auto shared = std::make_shared<const Lists>(lists);
            std::packaged_task<std::vector<DuplicateSet>()> task(
                [shared, threads] { return clutter::compareCandidates(*shared, {}, {}, threads); });
            auto answer = task.get_future();
            // Detaching lets the test fail on the timeout even if the comparison never ends. The
            // shared_ptr keeps the lists alive for that thread after the test returns.
            std::thread(std::move(task)).detach();
            ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready)
                << lists.size() << " lists, " << threads << " threads";
            const auto sets = answer.get();
            EXPECT_EQ(sets.size(), setCount) << threads;
            if (setCount != 0) {
                EXPECT_EQ(sets, expected) << threads;
            }
        }
    }
}

TEST_F(DuplicateFinderTest, HiddenFilesToolFoldersAndPackagesAreNeverCompared) {
    const std::string content = bytes(70 * KiB, 20);
    const std::vector<std::pair<std::string, bool>> cases{
        {"visible/a", true},
        {"visible/b", true},
        {"iTunes.musiclibrary/c", true}, // music libraries are entered
        {"visible/.hidden", false},
        {".config/d", false},
        {"node_modules/e", false},
        {"Photos.photoslibrary/f", false},
        {"Tool.app/g", false},
        {"Music/Library/h", true}, // a folder named Library holds the user's files here
    };
    for (const auto& [path, compared] : cases) {
        writeFile(root / path, content);
    }
    // Only the four compared paths form the one set. The hidden file, the hidden folder,
    // node_modules, the photo library and the app bundle are left out.
    const std::vector<DuplicateSet> sets = find();
    ASSERT_EQ(sets.size(), 1u);
    std::set<std::string> expected;
    for (const auto& [path, compared] : cases) {
        if (compared) {
            expected.insert(root / path);
        }
    }
    EXPECT_EQ(pathSets(sets), PathSets{expected});
}

TEST_F(DuplicateFinderTest, TheProfilesDataFoldersAreSkippedThroughLinksToo) {
    // The home reached through a link: the search resolves its roots, and the data folders with
    // them.
    ASSERT_EQ(::symlink(root.path().c_str(), (root / "home-link").c_str()), 0);
    platform::Environment environment = *platform::Environment::current();
    // The found paths are expected under root, not home-link. The search resolves its roots, and
    // cache-of-tools and shared-data are still skipped though spelled through the link.
    environment.home = root / "home-link";
    environment.cacheHome = root / "home-link/cache-of-tools";
    environment.dataHome = root / "home-link/shared-data";
    const platform::ScopedEnvironment home(environment);
    const std::string content = bytes(70 * KiB, 21);
    for (const char* path : {"Music/Library/song.flac", "Backup/song.flac",
                             "cache-of-tools/song.flac", "shared-data/app/song.flac"}) {
        writeFile(root / path, content);
    }
    const std::vector<DuplicateSet> sets =
        DuplicateFinder::find({root / "home-link"}, 1, {}, {}, {}, 0).sets;
    EXPECT_EQ(pathSets(sets),
              (PathSets{{root / "Music/Library/song.flac", root / "Backup/song.flac"}}));
}

TEST_F(DuplicateFinderTest, OneFileIsNeverItsOwnCopy) {
    const std::string content = bytes(100 * KiB, 30);
    writeFile(root / "docs/report", content);
    writeFile(root / "docs/sub/notes", bytes(100 * KiB, 31));
    // hard-link shares report's inode, and docs-link leads back into docs.
    ASSERT_EQ(::link((root / "docs/report").c_str(), (root / "docs/hard-link").c_str()), 0);
    ASSERT_EQ(::symlink((root / "docs").c_str(), (root / "docs-link").c_str()), 0);

    // The same folder twice, a folder and its subfolder, a path through a link, repeated "/":
    // every file is indexed once, and a hard link is the same file as its original.
    const std::vector<std::string> roots{root / "docs", root / "docs", root / "docs/sub",
                                         root / "docs-link", root.path() + "//docs/./"};
    // report and hard-link are one file and notes has other bytes, so however the roots overlap,
    // no set is found.
    EXPECT_TRUE(DuplicateFinder::find(roots, 1, {}).sets.empty());

    // A true copy pairs with one path of the linked file, never with both; every path lies in
    // the canonical root.
    writeFile(root / "docs/sub/copy", content);
    const std::vector<DuplicateSet> sets = DuplicateFinder::find(roots, 1, {}).sets;
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets.front().files.size(), 2u);
    std::set<std::string> paths;
    for (const ClutterFile& file : sets.front().files) {
        paths.insert(file.url);
    }
    EXPECT_TRUE(paths.contains(root / "docs/sub/copy"));
    EXPECT_TRUE(paths.contains(root / "docs/report") || paths.contains(root / "docs/hard-link"));

    // One root meets both links of the file too, and takes the first one it meets.
    const std::vector<DuplicateSet> walked = DuplicateFinder::find({root / "docs"}, 1, {}).sets;
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked.front().files.size(), 2u);
}

TEST_F(DuplicateFinderTest, FifosLinksAndOtherItemsChangeNothingAndBlockNothing) {
    const std::string content = bytes(100 * KiB, 40);
    writeFile(root / "a", content);
    writeFile(root / "b", content);
    const PathSets before = pathSets(find(0));
    ASSERT_EQ(before.size(), 1u);

    // A fifo, a link to a set member, a link to the fifo and a dangling link must be skipped
    // without blocking on the fifo, leaving the sets as they were.
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink((root / "a").c_str(), (root / "link-to-a").c_str()), 0);
    ASSERT_EQ(::symlink((root / "fifo").c_str(), (root / "link-to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (root / "dangling").c_str()), 0);
    EXPECT_EQ(pathSets(find(0)), before);

    // hash gives nothing for a fifo, for a link even to a regular file, and for a folder.
    EXPECT_EQ(DuplicateFinder::hash(root / "fifo"), std::nullopt);
    EXPECT_EQ(DuplicateFinder::hash(root / "link-to-a"), std::nullopt);
    EXPECT_EQ(DuplicateFinder::hash(root.path()), std::nullopt);
}

// What the walk saw must still be what is read: a path replaced after the walk is not compared.
TEST(ContentFile, OpensOnlyTheRegularFileTheWalkSaw) {
    TempDir root;
    writeFile(root / "file", bytes(1000, 50));
    writeFile(root / "other", bytes(1000, 50));
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink((root / "file").c_str(), (root / "link").c_str()), 0);
    struct stat info {};
    ASSERT_EQ(::stat((root / "file").c_str(), &info), 0);
    // The identity the walk would record: device, inode and a length of 1000 bytes.
    const clutter::FileIdentity seen{info.st_dev, info.st_ino, 1000};

    struct Case {
        std::string path;
        clutter::FileIdentity identity;
        bool opens;
    };
    const std::vector<Case> cases{
        {root / "file", seen, true},
        {root / "other", seen, false},                          // another inode
        {root / "file", {seen.device, seen.inode, 999}, false}, // another length
        {root / "fifo", seen, false},                           // no blocking open
        {root / "link", seen, false},                           // links not followed
        {root.path(), seen, false},
    };
    for (const Case& c : cases) {
        // open succeeds only when the path is still that regular file, on that device and inode,
        // with that length.
        EXPECT_EQ(clutter::ContentFile::open(c.path, c.identity).has_value(), c.opens) << c.path;
    }
}

TEST_F(DuplicateFinderTest, ScanningLeavesAccessTimesSoOldFilesStayOld) {
    const std::string content = bytes(300 * KiB, 60);
    // Both times are set 800 days back, well past the default 365-day limit.
    const Time longAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 800);
    for (const char* name : {"old-1", "old-2"}) {
        writeFile(root / name, content);
        setFileTimes(root / name, longAgo, longAgo);
    }
    ASSERT_EQ(find(1).size(), 1u);
    ASSERT_TRUE(DuplicateFinder::hash(root / "old-1").has_value());
    for (const char* name : {"old-1", "old-2"}) {
        // Comparing and hashing the two copies read their contents, yet both access times are
        // unchanged.
        EXPECT_EQ(accessTime(root / name), longAgo) << name;
    }
    ClutterOptions options;
    options.roots = {root.path()};
    options.minimumOldSize = 1;
    // With an old size of 1 byte the scanner still sees both files as old, since their access
    // times were kept.
    EXPECT_EQ(ClutterScanner::largeAndOld(options).files.size(), 2u);
}

// Without the right to keep access times (another user's file), files are still read.
TEST_F(DuplicateFinderTest, FilesOfOtherUsersAreReadAndUnreadableOnesNeverPair) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    const std::string content = bytes(100 * KiB, 70);
    for (const char* name : {"a", "b", "locked"}) {
        writeFile(root / name, content);
    }
    // 0755 lets the other user enter the folder and read a and b. Mode 0 on locked denies that
    // user any reading.
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((root / "locked").c_str(), 0), 0);
    const std::string expectedDigest = sha256Hex(content);
    EXPECT_TRUE(runAsNobody([&] {
        const auto sets = DuplicateFinder::find({root.path()}, 1, {}).sets;
        // locked can't be read in the child, so it can't be hashed and stays out of the set of a
        // and b.
        return DuplicateFinder::hash(root / "a") == expectedDigest &&
               DuplicateFinder::hash(root / "locked") == std::nullopt &&
               pathSets(sets) == PathSets{{root / "a", root / "b"}};
    }));
}

TEST(DuplicateFinderHash, DigestsTheWholeFileOrItsHead) {
    TempDir root;
    // A file of 3 MiB + 5 bytes, and an empty file whose digest is the digest of no bytes.
    const std::string content = bytes(3 * 1024 * KiB + 5, 80);
    writeFile(root / "file", content);
    writeFile(root / "empty", "");
    const std::string none = sha256Hex("");
    EXPECT_EQ(DuplicateFinder::hash(root / "file"), sha256Hex(content));
    EXPECT_EQ(DuplicateFinder::hash(root / "file", 65'536), sha256Hex(content.substr(0, 65'536)));
    // A head limit of 1 TiB, far past the file's end, digests the whole file.
    EXPECT_EQ(DuplicateFinder::hash(root / "file", 1LL << 40), sha256Hex(content));
    EXPECT_EQ(DuplicateFinder::hash(root / "empty"), none);
    EXPECT_EQ(DuplicateFinder::hash(root / "empty", 65'536), none);
    EXPECT_EQ(DuplicateFinder::hash(root / "missing"), std::nullopt);
}

TEST_F(DuplicateFinderTest, ReportsComparingProgressEvery50ListsAndKeepsWhatItFoundWhenCancelled) {
    // 120 pairs, one for each length from 1 to 120 bytes, so there are 120 candidate lists and 120
    // sets.
    for (int i = 1; i <= 120; ++i) {
        writeFile(root / ("a/" + std::to_string(i)), bytes(static_cast<std::size_t>(i), i));
        writeFile(root / ("b/" + std::to_string(i)), bytes(static_cast<std::size_t>(i), i));
    }
    for (const int threads : {1, 4}) {
        std::vector<ScanProgress> reports;
        const auto sets = DuplicateFinder::find(
                              {root.path()}, 1, {},
                              [&](const ScanProgress& p) { reports.push_back(p); }, {}, threads)
                              .sets;
        EXPECT_EQ(sets.size(), 120u);
        // Reports come at 0, 50 and 100 lists compared, each with that count over 120 as the
        // fraction. None comes at 120, and the reports are the same on one thread and on four.
        EXPECT_EQ(reports, (std::vector<ScanProgress>{
                               {0.0, "Comparing contents · 0 of 120 groups"},
                               {50.0 / 120.0, "Comparing contents · 50 of 120 groups"},
                               {100.0 / 120.0, "Comparing contents · 100 of 120 groups"},
                           }));

        // Cancelled at the second report: the sets of the first 50 lists.
        std::stop_source source;
        // Stopping at the report for 50 keeps the 50 sets already found, still ordered by
        // reclaimable size.
        const auto partial = DuplicateFinder::find(
                                 {root.path()}, 1, {},
                                 [&](const ScanProgress& p) {
                                     if (p.message.starts_with("Comparing contents · 50 ")) {
                                         source.request_stop();
                                     }
                                 },
                                 source.get_token(), threads)
                                 .sets;
        EXPECT_EQ(partial.size(), 50u) << threads << " threads";
        for (std::size_t i = 1; i < partial.size(); ++i) {
            EXPECT_GE(partial[i - 1].reclaimable(), partial[i].reclaimable());
        }
    }
}

TEST(DuplicateFinderProgress, ReportsIndexingEvery20000FilesAndFindsNothingWhenCancelledThen) {
    // The same cached folder the scanner tests use, built once per process.
    const std::string folder = folderOfEmptyFiles(45'000);
    std::vector<ScanProgress> reports;
    DuplicateFinder::find({folder}, 1, {}, [&](const ScanProgress& p) { reports.push_back(p); });
    ASSERT_EQ(reports.size(), 2u);
    // Indexing reports come after 20,000 and 40,000 files, with no fraction.
    const std::regex pattern("Indexed (20|40)\\D+000 files");
    for (const ScanProgress& report : reports) {
        EXPECT_EQ(report.fraction, std::nullopt);
        EXPECT_TRUE(std::regex_match(report.message, pattern)) << report.message;
    }

    TempDir copies;
    writeFile(copies / "a", "same");
    writeFile(copies / "b", "same");
    // With the copies as a second root, one set is found. Stopping at the first indexing report,
    // before the copies are reached, must give an empty search result.
    ASSERT_EQ(DuplicateFinder::find({folder, copies.path()}, 1, {}).sets.size(), 1u);
    std::stop_source source;
    const auto sets = DuplicateFinder::find(
        {folder, copies.path()}, 1, {}, [&](const ScanProgress&) { source.request_stop(); },
        source.get_token());
    EXPECT_EQ(sets, DuplicateSearch{});
}

TEST_F(DuplicateFinderTest, MinimumSizeIsInAllocatedBytesAndExclusionsArePrefixes) {
    const std::string content = bytes(10 * KiB, 90);
    writeFile(root / "keep/a", content);
    writeFile(root / "keep/b", content);
    writeFile(root / "Downloads/c", content);
    // The minimum is measured in allocated bytes and is inclusive. Exactly the allocation keeps
    // all three copies, Downloads/c included, and one more byte drops them.
    const std::int64_t allocated = allocatedBytes(root / "keep/a");
    EXPECT_EQ(DuplicateFinder::find({root.path()}, allocated, {}).sets.front().files.size(), 3u);
    EXPECT_TRUE(DuplicateFinder::find({root.path()}, allocated + 1, {}).sets.empty());
    // Down excludes Downloads as a plain prefix. The root itself as an exclusion leaves nothing.
    const auto sets = DuplicateFinder::find({root.path()}, 1, {root / "Down"}).sets;
    EXPECT_EQ(pathSets(sets), (PathSets{{root / "keep/a", root / "keep/b"}}));
    EXPECT_TRUE(DuplicateFinder::find({root.path()}, 1, {root.path()}).sets.empty());
}

TEST_F(DuplicateFinderTest, ExclusionsSpelledThroughALinkHoldForTheCanonicalRoot) {
    const std::string content = bytes(10 * KiB, 91);
    writeFile(root / "real/keep/a", content);
    writeFile(root / "real/keep/b", content);
    writeFile(root / "real/Downloads/c", content);
    ASSERT_EQ(::symlink((root / "real").c_str(), (root / "home").c_str()), 0);
    const PathSets keptOnly{{root / "real/keep/a", root / "real/keep/b"}};
    // Exclusions spelled through home, with doubled slashes or a trailing "/.", or on the real
    // path, all exclude Downloads. home itself excludes everything, and a folder that doesn't
    // exist excludes nothing.
    const struct {
        std::string exclusion;
        PathSets sets;
    } cases[] = {
        {root / "home/Downloads", keptOnly},
        {root / "home/Down", keptOnly},
        {root / "home//Downloads/.", keptOnly},
        {root / "real/Downloads", keptOnly},
        {root / "home", {}},
        {root / "home/missing/Downloads",
         {{root / "real/keep/a", root / "real/keep/b", root / "real/Downloads/c"}}},
    };
    for (const auto& c : cases) {
        const auto sets = DuplicateFinder::find({root / "home"}, 1, {c.exclusion}).sets;
        EXPECT_EQ(pathSets(sets), c.sets) << c.exclusion;
    }
}

} // namespace
} // namespace ferrow

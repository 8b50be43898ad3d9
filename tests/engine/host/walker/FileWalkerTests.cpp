/*
 * Checks FileWalker against real temporary trees. record() collects every visit into a Seen list
 * through a callback that may answer with a Decision. The tests then compare visit order, nesting
 * levels, file sets and allocated sizes with what lies on disk. Other cases cover links, hard
 * links, sparse and special files, mount boundaries, unreadable folders walked in a forked child,
 * progress reports during a large listing, cancellation, the multi-root sizes() call and clamped
 * dates. The last case checks the total against a find and awk sum over a generated tree.
 */
#include "host/walker/FileWalker.h"

#include "support/TempDir.h"

#include "TreeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::allocatedBytes;
using testsupport::makeDirs;
using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::writeFileOfSize;
using Kind = FileWalker::VisitKind;
using Decision = FileWalker::Decision;

// Keeps the kind, path, depth and allocated size of each visit, so a test can inspect the whole
// sequence after the walk returns.
struct Seen {
    Kind kind;
    std::string path;
    int level;
    std::int64_t size;
};

// With no answer given, every visit proceeds, so the whole tree is walked.
std::vector<Seen> record(const std::string& root,
                         std::function<Decision(const FileWalker::Visit&)> answer = {}) {
    std::vector<Seen> seen;
    FileWalker::walk(root, [&](const FileWalker::Visit& visit) {
        seen.push_back({visit.kind, visit.path(), visit.level(), visit.entry.allocatedSize});
        // The visit is pushed before the answer is asked. A visit that stops the walk is therefore
        // still recorded, which is why the stop test expects exactly one item.
        return answer ? answer(visit) : Decision::proceed;
    });
    return seen;
}

// Keeps only file visits. Folder pre and post visits are dropped, while links and pipes, which the
// walk reports as files, stay in.
std::set<std::string> filePaths(const std::vector<Seen>& seen) {
    std::set<std::string> paths;
    for (const auto& item : seen) {
        if (item.kind == Kind::file) {
            paths.insert(item.path);
        }
    }
    return paths;
}

TEST(FileWalker, MissingRootGivesNothing) {
    TempDir dir;
    const std::string missing = dir / "missing";
    EXPECT_TRUE(record(missing).empty());
    // An empty root string also yields no visits at all, not an error visit.
    EXPECT_TRUE(record("").empty());
    EXPECT_EQ(FileWalker::allocatedSize(missing), 0);
    // sizes() keeps a missing root as a key with 0 rather than leaving it out.
    EXPECT_EQ(FileWalker::sizes({missing}, 6), (std::map<std::string, std::int64_t>{{missing, 0}}));
    EXPECT_EQ(FileWalker::modificationDate(missing), std::nullopt);
}

TEST(FileWalker, FileRootIsOneVisitAtLevelZero) {
    TempDir dir;
    writeFile(dir / "one.txt", "x");
    const auto seen = record(dir / "one.txt");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::file);
    EXPECT_EQ(seen[0].level, 0);
    EXPECT_EQ(seen[0].path, dir / "one.txt");
    // A 1-byte file occupies a whole block, never 1 byte.
    EXPECT_EQ(seen[0].size, allocatedBytes(dir / "one.txt"));
    EXPECT_GE(seen[0].size, 512);
    // allocatedSize on a file root gives the same figure as that file's single visit.
    EXPECT_EQ(FileWalker::allocatedSize(dir / "one.txt"), seen[0].size);
}

TEST(FileWalker, FoldersAreVisitedBeforeAndAfterTheirContents) {
    TempDir dir;
    writeFile(dir / "a/b/c.txt", "c");
    writeFile(dir / "a/d.txt", "d");
    const auto seen = record(dir.path());
    // At least the root's pre and post visits must be present.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().kind, Kind::directoryPre);
    EXPECT_EQ(seen.front().level, 0);
    EXPECT_EQ(seen.front().path, dir.path());
    EXPECT_EQ(seen.back().kind, Kind::directoryPost);
    EXPECT_EQ(seen.back().level, 0);
    // Every pre has its post, properly nested, and files sit at their depth.
    std::vector<std::string> open;
    for (const auto& item : seen) {
        if (item.kind == Kind::directoryPre) {
            // A pre visit's level equals the number of folders open before it. For example,
            // dir/a/b comes at level 2 while dir and dir/a are open.
            EXPECT_EQ(item.level, static_cast<int>(open.size()));
            open.push_back(item.path);
        } else if (item.kind == Kind::directoryPost) {
            ASSERT_FALSE(open.empty());
            EXPECT_EQ(open.back(), item.path);
            open.pop_back();
        } else {
            EXPECT_EQ(item.level, static_cast<int>(open.size()));
            // rfind with position 0 is a prefix test: each file path must begin with the innermost
            // open folder plus a slash.
            EXPECT_EQ(item.path.rfind(open.back() + "/", 0), 0u);
        }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(filePaths(seen), (std::set<std::string>{dir / "a/b/c.txt", dir / "a/d.txt"}));
}

TEST(FileWalker, SkipChildrenAndStopAreObeyed) {
    TempDir dir;
    writeFile(dir / "skip/inner.txt", "x");
    writeFile(dir / "keep/inner.txt", "y");

    const auto skipped = record(dir.path(), [&](const FileWalker::Visit& visit) {
        return visit.kind == Kind::directoryPre && visit.path() == dir / "skip"
                   ? Decision::skipChildren
                   : Decision::proceed;
    });
    EXPECT_EQ(filePaths(skipped), (std::set<std::string>{dir / "keep/inner.txt"}));
    // Even when its children are skipped, the skipped folder still gets its post visit, and it
    // comes right after its pre visit.
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        if (skipped[i].kind == Kind::directoryPre && skipped[i].path == dir / "skip") {
            ASSERT_LT(i + 1, skipped.size());
            EXPECT_EQ(skipped[i + 1].kind, Kind::directoryPost);
            EXPECT_EQ(skipped[i + 1].path, dir / "skip");
        }
    }

    const auto stopped =
        record(dir.path(), [](const FileWalker::Visit&) { return Decision::stop; });
    // Stopping on the first visit leaves only the root's pre visit; no post visit follows a stop.
    EXPECT_EQ(stopped.size(), 1u);
}

TEST(FileWalker, LinksAreReportedAsThemselvesNeverFollowed) {
    TempDir dir;
    writeFileOfSize(dir / "big/data.bin", 1 << 20);
    makeDirs(dir / "tree");
    ASSERT_EQ(::symlink((dir / "big").c_str(), (dir / "tree/to-big").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "tree/dangling").c_str()), 0);
    // A link to "." would loop forever if it were followed, and one to big would pull in 1 MiB.
    ASSERT_EQ(::symlink(".", (dir / "tree/loop").c_str()), 0);
    const auto seen = record(dir / "tree");
    EXPECT_EQ(filePaths(seen), (std::set<std::string>{dir / "tree/to-big", dir / "tree/dangling",
                                                      dir / "tree/loop"}));
    // Staying under 1 MiB shows that the target folder of to-big was not counted.
    EXPECT_LT(FileWalker::allocatedSize(dir / "tree"), 1 << 20);
}

TEST(FileWalker, HardLinksCountPerLinkAndSparseFilesCountWhatTheyOccupy) {
    TempDir dir;
    writeFileOfSize(dir / "t/original.bin", 100'000);
    ASSERT_EQ(::link((dir / "t/original.bin").c_str(), (dir / "t/second.bin").c_str()), 0);
    const std::int64_t one = allocatedBytes(dir / "t/original.bin");
    // Each hard link name is counted in full, so two names of one file give twice its blocks.
    EXPECT_EQ(FileWalker::allocatedSize(dir / "t"), 2 * one);

    writeFile(dir / "s/sparse.img", "head");
    // Truncating to 1 GiB extends the file without writing, so the walk must count the allocated
    // blocks, which stay under 1 MiB, not the length.
    ASSERT_EQ(::truncate((dir / "s/sparse.img").c_str(), 1ll << 30), 0);
    const std::int64_t sparse = FileWalker::allocatedSize(dir / "s");
    EXPECT_EQ(sparse, allocatedBytes(dir / "s/sparse.img"));
    EXPECT_LT(sparse, 1 << 20);
}

TEST(FileWalker, RawByteNamesAndOddNamesSurvive) {
    TempDir dir;
    // The names include bytes that are not UTF-8, a newline, a quote and a leading dash. Each
    // expected path is built by the same concatenation the walk must reproduce.
    const std::vector<std::string> names{"\xff\xfe-not-utf8.bin", "with space", "it's",
                                         "-leading-dash",         "new\nline",  "ü-umlaut"};
    std::set<std::string> expected;
    for (const auto& name : names) {
        writeFile(dir / name, "x");
        expected.insert(dir / name);
    }
    EXPECT_EQ(filePaths(record(dir.path())), expected);
}

TEST(FileWalker, SpecialFilesAreVisitedAsFiles) {
    TempDir dir;
    // A FIFO must come back as a plain file visit, the only item in the folder.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const auto seen = record(dir.path());
    EXPECT_EQ(filePaths(seen), (std::set<std::string>{dir / "pipe"}));
}

TEST(FileWalker, FolderOnAnotherDeviceIsVisitedButNotEntered) {
    // /dev/pts is a separate file system inside /dev on every Linux system with a terminal layer.
    struct stat devInfo {};
    struct stat ptsInfo {};
    // The test needs /dev/pts on a different device from /dev; otherwise there is no boundary to
    // test.
    if (::stat("/dev", &devInfo) != 0 || ::stat("/dev/pts", &ptsInfo) != 0 ||
        devInfo.st_dev == ptsInfo.st_dev) {
        GTEST_SKIP() << "no mount point inside /dev on this machine";
    }
    std::vector<Seen> seen;
    FileWalker::walk("/dev", [&](const FileWalker::Visit& visit) {
        // The prefix filter keeps /dev/pts itself and anything below it.
        if (visit.path().rfind("/dev/pts", 0) == 0) {
            seen.push_back({visit.kind, visit.path(), visit.level(), 0});
        }
        return Decision::proceed;
    });
    // Only the pre and post visits of /dev/pts appear, so nothing on the other file system was
    // entered.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Kind::directoryPre);
    EXPECT_EQ(seen[1].kind, Kind::directoryPost);
}

// The walk as an unprivileged user, run in a child process: root reads every folder.
std::vector<std::string> walkAsNobody(const std::string& root) {
    int fds[2];
    // The pipe carries the child's text log back to the parent; the walk results cross the process
    // boundary only this way.
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Privileges are dropped only when running as root. setgid comes first because after
        // setuid the process could no longer change its group. The parent treats any nonzero exit,
        // here 3 or later 4, as failure.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        std::ostringstream out;
        FileWalker::Reports reports;
        // Each refusal becomes a line of "!", the errno number and the folder path.
        reports.unreadable = [&](const FileWalker::Entry& folder, int error) {
            out << "! " << error << ' ' << folder.path << '\n';
        };
        FileWalker::walkHinted(
            root,
            [&](const FileWalker::Visit& visit) {
                // Each visit becomes a line of the numeric kind and the path, matched later by the
                // pre, post and file prefixes.
                out << static_cast<int>(visit.kind) << ' ' << visit.path() << '\n';
                return Decision::proceed;
            },
            {}, {}, reports);
        const std::string text = out.str();
        // The whole log is written in one call; a short write exits with 4 so the parent's status
        // check fails.
        const ssize_t written = ::write(fds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Reading ends at end of file. That comes only once the child exits, because the parent has
    // already closed its own copy of the write end.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails if the child could not drop privileges, could not write, or died.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A folder that cannot be opened, and one whose names can be listed but whose items cannot be
// reached, are announced and reported with the error; what lies in them is never visited.
TEST(FileWalker, UnreadableFolderIsAnnouncedReportedButNotEntered) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    writeFile(dir / "root/closed/secret.txt", "s");
    writeFile(dir / "root/names-only/hidden.txt", "h");
    writeFile(dir / "root/open/visible.txt", "v");
    ::chmod((dir / "root").c_str(), 0755);
    ::chmod((dir / "root/open").c_str(), 0755);
    ::chmod((dir / "root/open/visible.txt").c_str(), 0644);
    ::chmod((dir / "root/closed").c_str(), 0);
    ::chmod((dir / "root/names-only").c_str(), 0644);
    // closed has mode 0, so it cannot be opened. names-only has 0644, readable but not searchable,
    // so its names list while its items cannot be reached.
    const auto lines = walkAsNobody(dir / "root");
    const auto pre = std::to_string(static_cast<int>(Kind::directoryPre)) + " ";
    const auto post = std::to_string(static_cast<int>(Kind::directoryPost)) + " ";
    const auto file = std::to_string(static_cast<int>(Kind::file)) + " ";
    const auto refused = "! " + std::to_string(EACCES) + " ";
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The closed folder is announced with a pre visit and a refusal, but gets no post visit and
    // nothing inside it is visited.
    EXPECT_TRUE(has(pre + dir / "root/closed"));
    EXPECT_TRUE(has(refused + dir / "root/closed"));
    EXPECT_FALSE(has(post + dir / "root/closed"));
    EXPECT_FALSE(has(file + dir / "root/closed/secret.txt"));
    EXPECT_TRUE(has(refused + dir / "root/names-only"));
    EXPECT_FALSE(has(file + dir / "root/names-only/hidden.txt"));
    EXPECT_TRUE(has(file + dir / "root/open/visible.txt"));
    EXPECT_TRUE(has(post + dir / "root"));
    // Exactly two refusals: one for each unreadable folder, and none for their contents.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("!"); }),
              2);

    // A closed root is reported too, and gives nothing else.
    EXPECT_EQ(walkAsNobody(dir / "root/closed"),
              (std::vector<std::string>{pre + dir / "root/closed", refused + dir / "root/closed"}));
}

// The items listed are told while a folder of many items is read, not only once it is whole:
// read by the walk itself (the root) or by a reader ahead of it (a subfolder).
TEST(FileWalker, ItemsListedAreToldWhileALargeFolderIsRead) {
    constexpr int count = 20'000;
    TempDir dir;
    makeDirs(dir / "top/big");
    for (int i = 0; i < count; ++i) {
        const int fd = ::open((dir / ("top/big/f" + std::to_string(i))).c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // When the root is the big folder, nothing is listed before it and at least 4 partial reports
    // are expected. When the root is top, its one item big is listed first and at least 1 partial
    // report is expected.
    const struct {
        std::string root;
        std::int64_t before; // items listed before the large folder
        int toldWhileRead;   // reports at least, between the first and the last of its items
    } cases[] = {{dir / "top/big", 0, 4}, {dir / "top", 1, 1}};
    for (const auto& c : cases) {
        std::vector<std::int64_t> told;
        std::size_t toldAtFirstItem = 0;
        FileWalker::Reports reports;
        reports.listed = [&](std::int64_t items) { told.push_back(items); };
        FileWalker::walkHinted(
            c.root,
            [&](const FileWalker::Visit& visit) {
                // Records how many listed reports had arrived before the first file visit. If none
                // had, it stays 0 and is set again at a later file.
                if (visit.kind == Kind::file && toldAtFirstItem == 0) {
                    toldAtFirstItem = told.size();
                }
                return Decision::proceed;
            },
            {}, {}, reports);
        ASSERT_FALSE(told.empty()) << c.root;
        // The last report is the running total, e.g. 1 + 20000 = 20001 for top.
        EXPECT_EQ(told.back(), c.before + count) << c.root;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << c.root;
        // Counts the reports, before the first file visit, strictly between the count before the
        // folder and the full count: these are the ones told while the folder was still being
        // read.
        const auto partial =
            std::count_if(told.begin(), told.begin() + toldAtFirstItem, [&](std::int64_t items) {
                return items > c.before && items < c.before + count;
            });
        EXPECT_GE(partial, c.toldWhileRead) << c.root;
    }
}

TEST(FileWalker, CancellationReturnsThePartialTotal) {
    TempDir dir;
    for (int i = 0; i < 50; ++i) {
        writeFileOfSize(dir / ("f" + std::to_string(i)), 5000);
    }
    std::stop_source source;
    source.request_stop();
    // A stop requested before the walk begins gives a total of 0.
    EXPECT_EQ(FileWalker::allocatedSize(dir.path(), source.get_token()), 0);

    // Stopped part-way: some, not all, of the files counted.
    std::stop_source midway;
    int visits = 0;
    std::int64_t total = 0;
    FileWalker::walk(
        dir.path(),
        [&](const FileWalker::Visit& visit) {
            total += visit.entry.allocatedSize;
            if (++visits == 10) {
                midway.request_stop();
            }
            return Decision::proceed;
        },
        midway.get_token());
    // No visit follows the one that requested the stop, yet the files already seen are still
    // summed.
    EXPECT_EQ(visits, 10);
    EXPECT_GT(total, 0);
}

TEST(FileWalker, SizesMeasuresEveryRootWithBoundedConcurrency) {
    TempDir dir;
    std::vector<std::string> roots;
    for (int i = 0; i < 5; ++i) {
        const std::string root = dir / ("r" + std::to_string(i));
        for (int f = 0; f <= i; ++f) {
            writeFileOfSize(root + "/f" + std::to_string(f), 10'000);
        }
        roots.push_back(root);
    }
    // Seven roots give six keys: the repeated root collapses into one entry and the missing root
    // maps to 0.
    roots.push_back(roots.front()); // listed twice: one entry
    roots.push_back(dir / "missing");
    const auto sizes = FileWalker::sizes(roots, 3);
    ASSERT_EQ(sizes.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sizes.at(roots[static_cast<std::size_t>(i)]),
                  FileWalker::allocatedSize(roots[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(sizes.at(dir / "missing"), 0);
    // A concurrency of 0, or an empty list of roots, gives an empty map.
    EXPECT_TRUE(FileWalker::sizes(roots, 0).empty());
    EXPECT_TRUE(FileWalker::sizes({}, 6).empty());
}

TEST(FileWalkerDeathTest, NegativeConcurrencyIsFatal) {
    // A negative concurrency aborts with a message containing "negative".
    EXPECT_DEATH(FileWalker::sizes({"/"}, -1), "negative");
}

TEST(FileWalker, ModificationDateOfItem) {
    TempDir dir;
    writeFile(dir / "f", "x");
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'600'000'000));
    testsupport::setTimes(dir / "f", when);
    EXPECT_EQ(FileWalker::modificationDate(dir / "f"), when);
}

TEST(FileWalker, DatesBeyondTheClocksRangeHoldAtItsLastMoment) {
    TempDir dir;
    writeFile(dir / "future", "x");
    const timespec year2300{10'413'792'000, 0};
    const timespec times[2] = {year2300, year2300};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "future").c_str(), times, 0), 0);
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "future").c_str(), &info), 0);
    // If the file system could not keep the time exactly as set, the test has nothing to check and
    // is skipped.
    if (info.st_mtim.tv_sec != year2300.tv_sec) {
        GTEST_SKIP() << "this file system cannot store dates after 2262";
    }
    // Times past what system_clock can hold are clamped to its maximum, for modified, accessed and
    // modificationDate alike.
    const auto last = std::chrono::system_clock::time_point::max();
    std::vector<FileWalker::Entry> files;
    FileWalker::walk(dir.path(), [&](const FileWalker::Visit& visit) {
        if (visit.kind == Kind::file) {
            files.push_back(visit.entry);
        }
        return Decision::proceed;
    });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].modified, last);
    EXPECT_EQ(files[0].accessed, last);
    EXPECT_EQ(FileWalker::modificationDate(dir / "future"), last);
}

TEST(FileWalker, GeneratedTreeTotalEqualsFindOracle) {
    TempDir dir;
    brimvale::bench::TreeSpec spec;
    spec.root = dir / "home";
    spec.files = 100'000;
    spec.seed = 7;
    spec.sizeScale = 0.002;
    brimvale::bench::generateTree(spec);
    // With -xdev, find stays on one device. %b prints each non-folder's allocated 512-byte blocks,
    // and awk sums them, hence the multiplication by 512.
    const std::string blocks = testsupport::runShell(
        "find '" + spec.root + "' -xdev ! -type d -printf '%b\\n' | awk '{s+=$1} END {print s}'");
    const std::int64_t expected = std::stoll(blocks) * 512;
    EXPECT_EQ(FileWalker::allocatedSize(spec.root), expected);
    // Adding a subfolder as a second root must not change the total reported for the home root.
    const auto sizes = FileWalker::sizes({spec.root, spec.root + "/Projects"}, 6);
    EXPECT_EQ(sizes.at(spec.root), expected);
}

} // namespace
} // namespace ferrow

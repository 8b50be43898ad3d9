/*
 * Covers the ProjectDependencies functions beneath the old-project scan. find walks the given
 * roots in order and asks candidates which dependency folders a project holds, judged by marker
 * files. It dates each project with lastActive, from its manifests, lockfiles and the nearest Git
 * repository within reach, and keeps only those older than the day limit. The walk skips
 * dependency folders, a fixed set of folder names and excluded paths, reports progress and honours
 * a stop token. The remaining cases pin the kinds' names, restore commands and lockfiles, the
 * default roots and which mounted volumes qualify as roots.
 */
#include "host/junk/ProjectDependencies.h"

#include "JunkFixture.h"
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace ferrow {
namespace {

using namespace testsupport;
using namespace ProjectDependencies;
using std::chrono::hours;
using std::chrono::seconds;

constexpr std::chrono::system_clock::time_point fixedNow{seconds(1'750'000'000)};
// Ninety days is 7,776,000 seconds, the limit passed to find as 90 in these cases.
constexpr seconds ninetyDays{90 * 86'400};

// (project folder, kind) of every record, in order.
std::vector<std::pair<std::string, Kind>> projectsOf(const std::vector<Found>& found) {
    // Besides collecting the pairs, it checks each record's url is the project folder joined with
    // the kind's raw folder name.
    std::vector<std::pair<std::string, Kind>> projects;
    for (const auto& record : found) {
        projects.emplace_back(record.project, record.kind);
        EXPECT_EQ(record.url, record.project + "/" + rawValue(record.kind));
    }
    return projects;
}

class ProjectFinderTest : public ::testing::Test {
protected:
    const FixedClock clock_{fixedNow};
    TempDir dir_;
};

TEST_F(ProjectFinderTest, OnlyProjectsBeyondTheAgeLimitUnderTheRoots) {
    const std::string code = dir_ / "Code";
    const std::string work = dir_ / "Work";
    const std::string elsewhere = dir_ / "Elsewhere";
    // One second past the limit; a project exactly at the limit is not found, so the comparison is
    // strict.
    const auto old = fixedNow - ninetyDays - seconds(1);
    makeProject(code + "/old", {"package.json", "yarn.lock", "node_modules/"}, old);
    makeProject(code + "/at-limit", {"package.json", "node_modules/"}, fixedNow - ninetyDays);
    makeProject(code + "/fresh", {"package.json", "node_modules/"}, fixedNow - hours(24));
    makeProject(code + "/group/sub/nested", {"Podfile", "Pods/"}, old);
    makeProject(work + "/app", {"pubspec.yaml", ".dart_tool/", "build/flutter_assets/"}, old);
    // Elsewhere and the home project are old but lie outside the roots passed to find, so neither
    // is found.
    makeProject(elsewhere + "/outside", {"package.json", "node_modules/"}, old);
    makeProject(home("Projects/in-home"), {"package.json", "node_modules/"}, old);
    // A manifest touched yesterday keeps an otherwise old project young.
    makeProject(code + "/touched", {"package.json", "package-lock.json", "node_modules/"}, old);
    setTimes(code + "/touched/package-lock.json", fixedNow - hours(24));

    // The third argument holds the exclusions, empty here.
    const auto found = find({code, work}, 90, {});
    std::map<std::pair<std::string, Kind>, bool> lockfiles;
    for (const auto& record : found) {
        lockfiles[{record.project, record.kind}] = record.hasLockfile;
        EXPECT_EQ(record.url, record.project + "/" + rawValue(record.kind));
        // Each found project is dated by its newest file, which here is the common old date.
        EXPECT_EQ(record.lastActive, old) << record.project;
    }
    // Nested Pods has no Podfile.lock and .dart_tool has no pubspec.lock, so both are false; the
    // Flutter build counts as having a lockfile whatever the folder holds.
    EXPECT_EQ(lockfiles, (std::map<std::pair<std::string, Kind>, bool>{
                             {{code + "/old", Kind::nodeModules}, true},
                             {{code + "/group/sub/nested", Kind::pods}, false},
                             {{work + "/app", Kind::dartTool}, false},
                             {{work + "/app", Kind::flutterBuild}, true},
                         }));
    // Root after root, and a project's kinds in kind order.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[2].kind, Kind::dartTool);
    EXPECT_EQ(found[3].kind, Kind::flutterBuild);
}

TEST_F(ProjectFinderTest, NearestGitRepositoryDatesTheProject) {
    const auto old = fixedNow - ninetyDays * 2;
    const std::string repo = dir_ / "repo";
    // three is three folders below the repository and four is four below; only the first is close
    // enough to take the repository's date.
    makeProject(repo + "/a/b/three", {"package.json", "node_modules/"}, old);
    makeProject(repo + "/a/b/c/four", {"package.json", "node_modules/"}, old);
    makeProject(repo, {".git/index", ".git/HEAD"}, old);
    setTimes(repo + "/.git/index", fixedNow - hours(2));

    EXPECT_EQ(lastActive(repo + "/a/b/three", Kind::nodeModules), fixedNow - hours(2));
    // four keeps its own old date, so it is the only project find returns while three is dated by
    // the index two hours back.
    EXPECT_EQ(lastActive(repo + "/a/b/c/four", Kind::nodeModules), old);
    const auto found = find({repo}, 90, {});
    EXPECT_EQ(projectsOf(found), (std::vector<std::pair<std::string, Kind>>{
                                     {repo + "/a/b/c/four", Kind::nodeModules}}));

    // The nearest repository wins, and its HEAD counts as much as its index.
    makeProject(repo + "/a/b/c/four", {".git/index", ".git/HEAD"}, old);
    setTimes(repo + "/a/b/c/four/.git/HEAD", fixedNow - hours(3));
    EXPECT_EQ(lastActive(repo + "/a/b/c/four", Kind::nodeModules), fixedNow - hours(3));
}

TEST_F(ProjectFinderTest, WithoutAnyDateAProjectIsAlwaysOld) {
    // A folder with nothing to date it gets distantPast, which lies more than 36,500 days before
    // the fixed now.
    EXPECT_EQ(lastActive(dir_ / "missing", Kind::pods), distantPast);
    EXPECT_LT(distantPast, fixedNow - seconds(86'400LL * 36'500));
    // An absurd age limit finds nothing rather than wrapping the clock around.
    makeProject(dir_ / "p", {"package.json", "node_modules/"}, fixedNow - ninetyDays);
    // A two-billion-day limit finds nothing, even though the project is ninety days old.
    EXPECT_TRUE(find({dir_.path()}, 2'000'000'000, {}).empty());
}

// A trailing slash in an item makes a folder, otherwise a file. A kind needs its manifest and its
// dependency folder as a real folder. A Flutter build is recognised by either build/flutter_assets
// as a folder or build/.last_build_id.
TEST_F(ProjectFinderTest, CandidatesByMarkerFiles) {
    const struct {
        const char* what;
        std::initializer_list<std::string> items;
        std::vector<Kind> kinds;
    } cases[] = {
        {"node project", {"package.json", "node_modules/"}, {Kind::nodeModules}},
        {"modules without manifest", {"node_modules/"}, {}},
        {"modules as a file", {"package.json", "node_modules"}, {}},
        {"pods", {"Podfile", "Pods/"}, {Kind::pods}},
        {"pods without Podfile", {"Pods/"}, {}},
        {"dart and flutter",
         {"pubspec.yaml", ".dart_tool/", "build/flutter_assets/"},
         {Kind::dartTool, Kind::flutterBuild}},
        {"flutter build id only", {"pubspec.yaml", "build/.last_build_id"}, {Kind::flutterBuild}},
        {"flutter assets as a file", {"pubspec.yaml", "build/flutter_assets"}, {}},
        {"dart tool without pubspec", {".dart_tool/", "build/.last_build_id"}, {}},
        {"everything",
         {"package.json", "node_modules/", "Podfile", "Pods/", "pubspec.yaml", ".dart_tool/",
          "build/.last_build_id"},
         {Kind::nodeModules, Kind::pods, Kind::dartTool, Kind::flutterBuild}},
    };
    // Each case gets its own numbered folder so markers from one case never reach another.
    int index = 0;
    for (const auto& c : cases) {
        const std::string folder = dir_ / std::to_string(index++);
        makeProject(folder, c.items, fixedNow);
        std::vector<Kind> kinds;
        for (const auto& [kind, path] : candidates(folder)) {
            kinds.push_back(kind);
            // Each candidate path is the project folder joined with the kind's raw name.
            EXPECT_EQ(path, folder + "/" + rawValue(kind));
        }
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST_F(ProjectFinderTest, SkippedFoldersAndExclusions) {
    const auto old = fixedNow - ninetyDays * 2;
    // The root is named build, a skipped name, yet it is still walked; only folders below a root
    // are skipped.
    const std::string root = dir_ / "build"; // a root is walked whatever its name
    // Of these, build, .hidden, vendor, Thing.app, Library and venv are skipped by name, and
    // Projects is excluded by path. Projects-old and Proj are not, so exclusion matches a whole
    // folder, not a string prefix.
    for (const char* name : {"found", "build/x", ".hidden/x", "vendor/x", "Thing.app/x",
                             "Library/x", "venv/x", "Projects/x", "Projects-old/x", "Proj/x"}) {
        makeProject(root + "/" + name, {"package.json", "node_modules/"}, old);
    }
    // A package inside a dependency folder is never looked at.
    makeProject(root + "/found/node_modules/inner", {"package.json", "node_modules/"}, old);
    makeProject(root, {"Podfile", "Pods/"}, old);

    const auto found = find({root}, 90, {root + "/Projects"});
    std::set<std::string> projects;
    for (const auto& record : found) {
        projects.insert(record.project);
    }
    // The root, found and Proj/x are the only projects, and the root's own Pods come first.
    EXPECT_EQ(projects, (std::set<std::string>{root, root + "/found", root + "/Proj/x"}));
    EXPECT_EQ(found.front().project, root);
}

TEST_F(ProjectFinderTest, ProgressOnEveryFiveThousandthFolder) {
    // The root, 169 folders and 70 below each: 12,000 folders.
    const std::string root = dir_ / "many";
    for (int i = 0; i < 169; ++i) {
        for (int j = 0; j < 70; ++j) {
            std::filesystem::create_directories(root + "/" + std::to_string(i) + "/" +
                                                std::to_string(j));
        }
    }
    std::vector<ScanProgress> reports;
    // The root is given with a trailing slash, and the messages still show paths starting "many/".
    find({root + "/"}, 90, {}, [&](const ScanProgress& progress) { reports.push_back(progress); });
    // Reports come at the 5,000th and 10,000th folder, so two reports; they carry no fraction
    // because the total is unknown.
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.fraction, std::nullopt);
        EXPECT_TRUE(report.message.starts_with("Looking for old projects · many/"))
            << report.message;
    }
}

TEST_F(ProjectFinderTest, StopEndsTheSearch) {
    makeProject(dir_ / "p", {"package.json", "node_modules/"}, fixedNow - ninetyDays * 2);
    std::stop_source stop;
    stop.request_stop();
    // A stop requested before the call gives an empty result. Without it the same root passed
    // twice is walked twice and yields two records.
    EXPECT_TRUE(find({dir_.path(), dir_.path()}, 90, {}, {}, stop.get_token()).empty());
    EXPECT_EQ(find({dir_.path(), dir_.path()}, 90, {}).size(), 2u);
}

TEST(ProjectKinds, NamesAndLockfiles) {
    const struct {
        Kind kind;
        const char* raw;
        const char* title;
        const char* restore;
    } cases[] = {
        {Kind::nodeModules, "node_modules", "node_modules", "npm install (or yarn / pnpm install)"},
        {Kind::pods, "Pods", "CocoaPods Pods", "pod install"},
        {Kind::dartTool, ".dart_tool", "Dart .dart_tool", "flutter pub get"},
        {Kind::flutterBuild, "build", "Flutter build", "the next flutter build"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(kindFromRawValue(c.raw), c.kind);
        EXPECT_EQ(title(c.kind), c.title);
        EXPECT_EQ(restore(c.kind), c.restore);
    }
    // Raw names match exactly and in their own letter case; "Build" and "pods" give no kind.
    EXPECT_EQ(kindFromRawValue("Build"), std::nullopt);
    EXPECT_EQ(kindFromRawValue("pods"), std::nullopt);
    // The list of skipped folder names has 26 entries.
    EXPECT_EQ(skipped().size(), 26u);

    TempDir dir;
    const std::string project = dir / "p";
    makeDirs(project);
    EXPECT_FALSE(hasLockfile(project, Kind::nodeModules));
    EXPECT_FALSE(hasLockfile(project, Kind::pods));
    EXPECT_FALSE(hasLockfile(project, Kind::dartTool));
    // In an empty project only the Flutter build reports a lockfile.
    EXPECT_TRUE(hasLockfile(project, Kind::flutterBuild));
    // bun.lockb counts as a Node lockfile and pubspec.lock as Dart's; neither helps Pods.
    writeFile(project + "/bun.lockb", "");
    writeFile(project + "/pubspec.lock", "");
    EXPECT_TRUE(hasLockfile(project, Kind::nodeModules));
    EXPECT_FALSE(hasLockfile(project, Kind::pods));
    EXPECT_TRUE(hasLockfile(project, Kind::dartTool));
}

TEST(ProjectRoots, HomeThenEligibleVolumes) {
    TempDir volume;
    platform::Environment environment = *platform::Environment::current();
    // The first volume does not exist and the second is a temporary folder outside the
    // external-drive folders.
    environment.mountedVolumes = [&] {
        return std::vector<std::string>{"/media/nobody/Gone", volume.path()};
    };
    const platform::ScopedEnvironment scoped(environment);
    // Neither a volume that cannot be read nor a folder outside the external-drive folders.
    EXPECT_EQ(defaultRoots(), std::vector<std::string>{testHome()});

    // A readable temporary folder reports local and writable; creating Backups.backupdb at its top
    // makes hasBackupDatabase true, and a missing path gives no facts at all.
    auto facts = volumeFacts(volume.path());
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->isLocal, true);
    EXPECT_EQ(facts->isReadOnly, false);
    EXPECT_FALSE(facts->hasBackupDatabase);
    makeDirs(volume / "Backups.backupdb");
    EXPECT_TRUE(volumeFacts(volume.path())->hasBackupDatabase);
    EXPECT_EQ(volumeFacts(volume / "missing"), std::nullopt);
}

TEST(ProjectRoots, WhichVolumesAreSearched) {
    // A writable local drive under /media that is not the root file system and has no backup
    // database qualifies; each case below changes one fact.
    const VolumeFacts stick{.path = "/media/al/Stick",
                            .isLocal = true,
                            .isReadOnly = false,
                            .isRootFileSystem = false,
                            .isBrowsable = std::nullopt,
                            .hasBackupDatabase = false};
    // Copies the base facts and applies one change to the copy.
    const auto with = [&](auto change) {
        VolumeFacts facts = stick;
        change(facts);
        return facts;
    };
    const struct {
        const char* what;
        VolumeFacts facts;
        bool searched;
    } cases[] = {
        {"external drive", stick, true},
        {"udisks mount", with([](auto& f) { f.path = "/run/media/al/Data"; }), true},
        {"mounted by hand", with([](auto& f) { f.path = "/mnt/data"; }), true},
        {"the media folder itself", with([](auto& f) { f.path = "/media"; }), false},
        {"system mount", with([](auto& f) { f.path = "/boot/efi"; }), false},
        {"look-alike folder", with([](auto& f) { f.path = "/mediathek/x"; }), false},
        {"network share", with([](auto& f) { f.isLocal = false; }), false},
        {"locality unknown", with([](auto& f) { f.isLocal = std::nullopt; }), false},
        {"read-only disk image", with([](auto& f) { f.isReadOnly = true; }), false},
        {"read-only unknown", with([](auto& f) { f.isReadOnly = std::nullopt; }), true},
        {"root file system", with([](auto& f) { f.isRootFileSystem = true; }), false},
        {"not browsable", with([](auto& f) { f.isBrowsable = false; }), false},
        {"browsable", with([](auto& f) { f.isBrowsable = true; }), true},
        {"backup database", with([](auto& f) { f.hasBackupDatabase = true; }), false},
        {"backup disk by name", with([](auto& f) { f.path = "/media/al/My TIME Machine"; }), false},
        {"time machine in the parent only",
         with([](auto& f) { f.path = "/mnt/time machine/disk"; }), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDefaultRootVolume(c.facts), c.searched) << c.what;
    }
}

} // namespace
} // namespace ferrow

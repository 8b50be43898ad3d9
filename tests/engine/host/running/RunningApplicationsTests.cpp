/*
 * Checks how runningApplications picks applications out of a proc folder and names them. The
 * environment is pointed at temporary proc, data and program folders through
 * platform::ScopedEnvironment. A process is expected to be listed in three cases: it runs from
 * inside a .app folder, it heads a desktop application scope in its cgroup, or, outside such
 * scopes, it runs the program of an installed desktop entry under a parent that runs another
 * program. Names and identifiers then come from the bundle or from the matching desktop entry.
 * Further tests check enclosingBundle, reusing ApplicationLookups across listings, and asking real
 * instances to quit or forcing them to.
 */
#include "host/running/RunningApplications.h"

#include "host/running/RunningAppsSampler.h"
#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeProcess;
using testsupport::TempDir;
using testsupport::writeFakeProcess;

// This is the cgroup folder under which the desktop starts application scopes; the tests append a
// scope or service name to it.
constexpr const char* appSlice = "/user.slice/user-0.slice/user@0.service/app.slice/";

// One expected row; bundleID and bundleURL are nullopt where the application has no identifier or
// no location.
struct Expected {
    pid_t pid;
    std::string name;
    std::optional<std::string> bundleID;
    std::optional<std::string> bundleURL;
};

TEST(RunningApplications, FindsBundleRootsAndDesktopScopeRoots) {
    TempDir root;
    const std::string proc = root / "proc";
    const std::string apps = root / "Applications";
    const std::string data = root / "share";
    const std::string fooExe =
        testsupport::makeAppBundle(apps, "Foo", "com.example.foo", "Foo Pro");
    // A bundle nested inside Foo.app, so enclosingBundle gives Foo.app for its program, and pid 11
    // running it under 10 is expected to be left out.
    const std::string helperExe = testsupport::makeAppBundle(
        apps + "/Foo.app/Contents/Frameworks", "Helper", "com.example.foo.helper", "Helper");
    // With no identifier and no name, the bundle is listed with an empty name and only its
    // location.
    const std::string bareExe =
        testsupport::makeAppBundle(apps, "Bare", std::nullopt, std::nullopt);
    // The localized Name[de] and the Name of the action section must both be passed over in favour
    // of the plain Name in [Desktop Entry].
    testsupport::writeFile(data + "/applications/org.example.Editor.desktop",
                           "[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\n"
                           "Name=Editor\nExec=editor\n[Desktop Action new]\nName=New Window\n");
    // This entry has no Type line, yet its Name is still used for pid 32.
    testsupport::writeFile(data + "/applications/my-app.desktop", "[Desktop Entry]\nName=My App\n");

    // The identifier is the part between app-gnome- and the trailing number, org.example.Editor,
    // and it names the entry file.
    const std::string editorScope =
        std::string(appSlice) + "app-gnome-org.example.Editor-3001.scope";
    writeFakeProcess(proc, {.pid = 1, .parent = 0, .executable = "/usr/lib/systemd/systemd"});
    writeFakeProcess(proc, {.pid = 10, .executable = fooExe});
    writeFakeProcess(proc, {.pid = 11, .parent = 10, .executable = helperExe});
    writeFakeProcess(proc, {.pid = 12, .executable = bareExe});
    // 20 heads the scope, and 21, its child in the same scope, is not listed separately.
    writeFakeProcess(proc, {.pid = 20, .executable = "/usr/bin/editor", .cgroup = editorScope});
    writeFakeProcess(proc,
                     {.pid = 21, .parent = 20, .executable = "/usr/bin/sh", .cgroup = editorScope});
    // A flatpak scope gives the identifier but, with no entry installed, no name or location.
    writeFakeProcess(proc,
                     {.pid = 30,
                      .executable = "/usr/bin/bwrap",
                      .cgroup = std::string(appSlice) + "app-flatpak-org.example.Thing-77.scope"});
    // app-firefox-12 yields the identifier firefox.
    writeFakeProcess(proc, {.pid = 31,
                            .executable = "/usr/bin/firefox",
                            .cgroup = std::string(appSlice) + "app-firefox-12.scope"});
    // The scope name escapes '-' as \x2d, as systemd does, and it must be unescaped to my-app to
    // find my-app.desktop.
    writeFakeProcess(proc, {.pid = 32,
                            .executable = "/opt/my-app/run",
                            .cgroup = std::string(appSlice) + "app-gnome-my\\x2dapp-5.scope"});
    // Not applications: a zombie, another user's process, a login session, a plain service.
    writeFakeProcess(proc, {.pid = 40, .state = 'Z', .executable = fooExe});
    writeFakeProcess(proc, {.pid = 50, .executable = fooExe});
    // Handing pid 50 to another uid needs the right to change owners.
    ASSERT_EQ(::lchown((proc + "/50").c_str(), ::getuid() + 1, static_cast<gid_t>(-1)), 0);
    writeFakeProcess(proc, {.pid = 60, .executable = "/usr/bin/bash"});
    writeFakeProcess(proc, {.pid = 70,
                            .executable = "/usr/bin/pipewire",
                            .cgroup = std::string(appSlice) + "pipewire.service"});

    // Starts from the current environment and redirects only the folders the lookups read;
    // dataDirs is emptied so that entries installed on the machine running the test cannot match.
    platform::Environment environment = *platform::Environment::current();
    environment.procRoot = proc;
    environment.dataHome = data;
    environment.dataDirs = {};
    platform::ScopedEnvironment scoped(environment);

    const auto found = runningApplications();
    // Expected in pid order; systemd, the helper, the zombie, the other user's process, bash and
    // the pipewire service are all absent.
    const std::vector<Expected> expected{
        {10, "Foo Pro", "com.example.foo", apps + "/Foo.app"},
        {12, "", std::nullopt, apps + "/Bare.app"},
        {20, "Editor", "org.example.Editor", data + "/applications/org.example.Editor.desktop"},
        {30, "", "org.example.Thing", std::nullopt},
        {31, "", "firefox", std::nullopt},
        {32, "My App", "my-app", data + "/applications/my-app.desktop"},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].pid);
        EXPECT_EQ(found[i].process.pid, expected[i].pid);
        // No process here sets startTime, so 1000 is the fixture's default, carried into the
        // listing unchanged.
        EXPECT_EQ(found[i].process.startTime, 1000u);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].bundleID, expected[i].bundleID);
        EXPECT_EQ(found[i].bundleURL, expected[i].bundleURL);
    }
}

TEST(RunningApplications, EnclosingBundleIsTheOutermostAppFolder) {
    // For nested bundles the outermost .app folder wins.
    EXPECT_EQ(enclosingBundle("/A/Foo.app/Contents/Frameworks/H.app/Contents/MacOS/H"),
              "/A/Foo.app");
    EXPECT_EQ(enclosingBundle("/usr/bin/foo.app"), std::nullopt); // a file, not a folder
    // A component that is just ".app" with no name before it is no bundle.
    EXPECT_EQ(enclosingBundle("/opt/.app/bin/x"), std::nullopt);
    EXPECT_EQ(enclosingBundle(""), std::nullopt);
}

TEST(RunningApplications, RealBundleInstancesAreFoundAndAskedToQuit) {
    // Tests run in parallel processes on the same machine: the identifier is this process's own.
    const std::string id = "com.example.sleeper-" + std::to_string(::getpid());
    TempDir apps;
    const std::string exe =
        testsupport::makeAppBundle(apps.path(), "Sleeper", id, "Sleeper", "/bin/sleep");
    testsupport::SpawnedChild first({exe, "30"});
    testsupport::SpawnedChild second({exe, "30"});
    // Runs the same program from outside any bundle, so it must survive the quit.
    testsupport::SpawnedChild outsider({"/bin/sleep", "30"});

    // Wait until both children have replaced their image.
    for (int i = 0; i < 200 && !isBundleRunning(id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(isBundleRunning(id));
    // Identifiers compare case-sensitively, so the capital S makes a different identifier.
    EXPECT_FALSE(isBundleRunning("com.example.Sleeper-" + std::to_string(::getpid())));
    // An empty identifier matches nothing and asks nothing to quit.
    EXPECT_FALSE(isBundleRunning(""));
    EXPECT_EQ(quitRunningInstances(""), 0u);

    std::size_t asked = 0;
    // Counts are added up over the rounds because a child still between fork and exec is not yet
    // an instance; the loop ends as soon as two have been asked.
    for (int i = 0; i < 200 && asked < 2; ++i) {
        asked += quitRunningInstances(id);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(first.waitForEnd(5), SIGTERM);
    EXPECT_EQ(second.waitForEnd(5), SIGTERM);
    // The outsider is still running after both instances were asked to quit.
    EXPECT_TRUE(outsider.isRunning());
    EXPECT_FALSE(isBundleRunning(id));
}

// A desktop that makes no application scopes, or a shell, starts programs in a shared cgroup:
// there a process is an application when it runs the program of an installed desktop entry and
// its parent runs another. Entries that start no application of their own (terminal programs,
// hidden ones, those run through an interpreter) make none.
class DesktopProgramsTest : public ::testing::Test {
protected:
    DesktopProgramsTest() {
        // Bare Exec names resolve against root/bin, which becomes programFolders below.
        for (const std::string program : {"viewer", "termtool", "hiddentool", "python3", "bash"}) {
            makeProgram(root / ("bin/" + program));
        }
        makeProgram(root / "opt/editor/bin/editor");
        // Terminal=true, NoDisplay=true and a python3 interpreter line each make an entry that
        // starts no application of its own.
        entry("top.desktop", "Name=Top\nExec=termtool\nTerminal=true\n");
        entry("hidden-tool.desktop", "Name=Hidden\nExec=hiddentool\nNoDisplay=true\n");
        entry("script.desktop", "Name=Script\nExec=python3 /opt/script.py\n");
        // An entry in a subfolder takes an id with the folder joined by '-', here kde-editor, and
        // its Exec names the program by a quoted absolute path followed by an argument.
        entry("kde/editor.desktop",
              "Name=Editor\nExec=\"" + (root / "opt/editor/bin/editor") + "\" --new\n");
        // The user's own entry of an id hides the system's.
        testsupport::writeFile(root / "local/applications/org.example.Viewer.desktop",
                               "[Desktop Entry]\nType=Application\nName=My Viewer\nExec=viewer\n");
        // The %F field code does not stop the match on viewer, and this system entry is hidden by
        // the user's entry with the same id.
        entry("org.example.Viewer.desktop", "Name=Viewer\nExec=viewer %F\n");

        platform::Environment environment = *platform::Environment::current();
        environment.procRoot = root / "proc";
        environment.dataHome = root / "local";
        environment.dataDirs = {root / "share"};
        environment.programFolders = {root / "bin"};
        scoped = std::make_unique<platform::ScopedEnvironment>(environment);
    }

    // Writes a shell script with execute permission, so the program can be found; it is not meant
    // to run.
    static void makeProgram(const std::string& path) {
        testsupport::writeFile(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
    }
    void entry(const std::string& name, const std::string& body) {
        testsupport::writeFile(root / ("share/applications/" + name),
                               "[Desktop Entry]\nType=Application\n" + body);
    }
    std::string proc() const { return root / "proc"; }

    TempDir root;
    // Declared after root, so it is destroyed before the temporary folder it points at is removed.
    std::unique_ptr<platform::ScopedEnvironment> scoped;
};

TEST_F(DesktopProgramsTest, ProgramsOfInstalledEntriesAreApplicationsOutsideScopes) {
    const std::string viewer = root / "bin/viewer";
    const std::string scope = std::string(appSlice) + "app-gnome-org.example.Viewer-9.scope";
    // bash is a program that can be found but has no entry, so 100 is no application; it is only
    // the parent the others need.
    writeFakeProcess(proc(), {.pid = 100, .executable = root / "bin/bash"});
    writeFakeProcess(proc(), {.pid = 101, .parent = 100, .executable = viewer});
    writeFakeProcess(proc(), {.pid = 102, .parent = 101, .executable = viewer}); // its helper
    // These children of the shell run programs whose entries start nothing of their own, so none
    // of them is expected.
    writeFakeProcess(proc(), {.pid = 103, .parent = 100, .executable = root / "bin/termtool"});
    writeFakeProcess(proc(), {.pid = 104, .parent = 100, .executable = root / "bin/hiddentool"});
    writeFakeProcess(proc(), {.pid = 105, .parent = 100, .executable = root / "bin/python3"});
    writeFakeProcess(proc(), {.pid = 106, .executable = root / "opt/editor/bin/editor"});
    // In a scope the scope decides: one application, not one a process.
    writeFakeProcess(proc(), {.pid = 107, .executable = viewer, .cgroup = scope});
    writeFakeProcess(proc(), {.pid = 108, .parent = 107, .executable = viewer, .cgroup = scope});
    // 109 shares the scope without being 107's child, and still only 107 is expected for that
    // scope.
    writeFakeProcess(proc(), {.pid = 109, .executable = viewer, .cgroup = scope});

    const auto found = runningApplications();
    // The user's entry wins, so its name and location are reported for both viewers.
    const std::string mine = root / "local/applications/org.example.Viewer.desktop";
    const std::vector<Expected> expected{
        {101, "My Viewer", "org.example.Viewer", mine},
        {106, "Editor", "kde-editor", root / "share/applications/kde/editor.desktop"},
        {107, "My Viewer", "org.example.Viewer", mine},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].pid);
        EXPECT_EQ(found[i].process.pid, expected[i].pid);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].bundleID, expected[i].bundleID);
        EXPECT_EQ(found[i].bundleURL, expected[i].bundleURL);
    }

    // Entries installed or changed later count from the next listing of the same lookups, also
    // for the processes already looked up.
    ApplicationLookups lookups;
    EXPECT_EQ(runningApplications(ProcessTable::read(), lookups).size(), 3u);
    // Without Terminal=true, termtool now starts an application of its own, and the new entry
    // gives hiddentool a visible one.
    entry("top.desktop", "Name=Top\nExec=termtool\n");
    entry("zz-new.desktop", "Name=New\nExec=hiddentool\n");
    std::vector<pid_t> pids;
    for (const auto& app : runningApplications(ProcessTable::read(), lookups)) {
        pids.push_back(app.process.pid);
    }
    // 103 and 104 appear even though the earlier listing with the same lookups had already judged
    // them.
    EXPECT_EQ(pids, (std::vector<pid_t>{101, 103, 104, 106, 107}));
}

// An entry whose command is a shell line ("sh -c ..."): the shell running that line is the
// application, and so is the line's program once the shell has become it; the program the
// shell runs as its child is part of the shell's application, not one of its own.
TEST_F(DesktopProgramsTest, AShellRunningAnEntrysLineIsThatApplication) {
    for (const std::string program : {"sh", "journal"}) {
        makeProgram(root / ("bin/" + program));
    }
    entry("journal.desktop", "Name=Journal\nExec=sh -c \"exec journal --profile work\"\n");
    entry("notes.desktop", "Name=Notes\nExec=bash -c 'cd ~/notes && ./start'\n");
    const std::string sh = root / "bin/sh", bash = root / "bin/bash";
    const std::string journal = root / "bin/journal";
    using namespace std::string_literals;
    // The s suffix makes a std::string that keeps the embedded NULs, separating arguments the way
    // a cmdline file does; a plain literal would stop at the first NUL.
    const std::string journalLine = "sh\0-c\0exec journal --profile work\0"s;
    writeFakeProcess(proc(), {.pid = 100, .executable = bash}); // no command line to read
    writeFakeProcess(proc(),
                     {.pid = 110, .parent = 100, .executable = sh, .commandLine = journalLine});
    // Started by the shell as its child, so it is part of 110's application.
    writeFakeProcess(proc(), {.pid = 111, .parent = 110, .executable = journal});
    writeFakeProcess(proc(), {.pid = 112, .executable = journal}); // the shell became it
    // The entry's single quotes are gone from the running command line, so the match works on
    // parsed arguments.
    writeFakeProcess(proc(), {.pid = 113,
                              .parent = 100,
                              .executable = bash,
                              .commandLine = "bash\0-c\0cd ~/notes && ./start\0"s});
    // Other lines, and the same line given to a shell otherwise, are no application.
    writeFakeProcess(
        proc(),
        {.pid = 114, .executable = sh, .commandLine = "sh\0-c\0exec journal --profile home\0"s});
    writeFakeProcess(
        proc(),
        {.pid = 115, .executable = sh, .commandLine = "sh\0-e\0exec journal --profile work\0"s});

    std::vector<std::pair<pid_t, std::optional<std::string>>> found;
    for (const auto& app : runningApplications()) {
        found.emplace_back(app.process.pid, app.bundleID);
    }
    EXPECT_EQ(found, (std::vector<std::pair<pid_t, std::optional<std::string>>>{
                         {110, "journal"}, {112, "journal"}, {113, "notes"}}));
}

// A real program started from a shell, with a helper of its own: listed by its entry, and Force
// Quit ends both.
TEST_F(DesktopProgramsTest, AProgramStartedFromAShellIsFoundAndForceQuit) {
    // Reads the real cgroup of this test process.
    const std::string own = ProcessTable::read("/proc", ::getuid()).find(::getpid())->cgroup;
    // Inside an application scope the scope rules decide, so the shell started below would not be
    // judged as the program of an entry.
    if (isApplicationScope(own)) {
        GTEST_SKIP() << "the tests run inside a desktop application scope (" << own << ")";
    }
    // Only procRoot switches to the real /proc; the entry folders stay the fixture's, as the
    // expected name My Viewer shows.
    platform::Environment environment = *platform::Environment::current();
    environment.procRoot = "/proc";
    platform::ScopedEnvironment real(environment);
    const std::string viewer = root / "bin/viewer";
    // The real executable must be the entry's program, so a copy of the shell is placed at that
    // path.
    std::filesystem::copy_file("/bin/sh", viewer,
                               std::filesystem::copy_options::overwrite_existing);
    // The shell starts one sleep in the background and waits, giving it exactly one helper child.
    testsupport::SpawnedChild shell({viewer, "-c", "/bin/sleep 30 & wait"});

    std::optional<RunningApplication> app;
    std::vector<pid_t> helpers;
    // Up to 400 rounds of 5 ms each, until the shell is listed and its helper is seen.
    for (int i = 0; i < 400 && (!app || helpers.empty()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const ProcessTable table = ProcessTable::read();
        for (const auto& each : runningApplications(table)) {
            if (each.process.pid == shell.pid()) {
                app = each;
            }
        }
        const auto children = table.childrenByParent();
        const auto found = children.find(shell.pid());
        helpers = found == children.end() ? std::vector<pid_t>{} : found->second;
    }
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "My Viewer");
    ASSERT_EQ(helpers.size(), 1u);
    // Captures the helper's start time before the kill, so that a reused pid is not mistaken for
    // the helper later.
    const auto helper = readProcess(helpers.front());
    ASSERT_TRUE(helper);

    EXPECT_TRUE(RunningAppsSampler::forceQuit(app->process.pid, app->process.startTime));
    EXPECT_EQ(shell.waitForEnd(5), SIGKILL);
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
        const auto now = readProcess(helper->pid);
        // The helper counts as ended when it is gone, replaced by a process with another start
        // time, or left as a zombie.
        ended = !now || now->startTime != helper->startTime || now->isZombie();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ended);
    if (!ended) {
        // Cleanup is guarded by the start time, so a reused pid is never hit.
        signalProcess({helper->pid, helper->startTime}, SIGKILL);
    }
}

} // namespace
} // namespace ferrow

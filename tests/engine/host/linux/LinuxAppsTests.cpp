/*
 * Tests the Linux application inventory on a fake Debian desktop whose external commands and
 * superuser requests are faked. The fixture installs one application of each origin (a user
 * Flatpak, a system Flatpak, two AppImages and a dpkg package) and adds desktop entries that must
 * stay unlisted. Each test then drives one path: scanning with AppInventory, finding leftovers or
 * orphans with LeftoverFinder, planning and running an uninstall, or checking for updates. Every
 * check is made against recorded command and admin calls and against which files stayed and which
 * went to the Trash.
 */
#include "DebianDesktop.h"

#include "host/apps/AppInventory.h"
#include "host/apps/LeftoverFinder.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/trash/Trasher.h"
#include "host/updates/UpdateChecker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace ferrow {
namespace {

using namespace testsupport;
using Origin = InstalledApp::Origin;
using Calls = FakeCommands::Calls;

// These are the bytes writeAppImage stamps over the start of a file. The fixture's two files that
// carry them are listed as AppImages, while the script beside them, which lacks them, is not. The
// explicit length keeps every byte of the literal, zero bytes included, where building the string
// from a plain C string would stop at the first zero.
const std::string appImageHeader = std::string("\x7f"
                                               "ELF\x02\x01\x01\x00"
                                               "AI\x02",
                                               11);

// Writes a file of the given size, then overwrites its first bytes with the header. With the sizes
// used here (90000 and 30000), the file keeps the size that was asked for.
void writeAppImage(const std::string& path, std::int64_t size) {
    writeFileOfSize(path, size);
    std::string contents = readFile(path);
    contents.replace(0, appImageHeader.size(), appImageHeader);
    writeFile(path, contents);
}

// Looks an application up by its exact display name and returns nullptr when nothing matches. The
// pointer points into apps, so it is good only while that vector lives.
const InstalledApp* named(const std::vector<InstalledApp>& apps, const std::string& name) {
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const InstalledApp& app) { return app.name == name; });
    return found == apps.end() ? nullptr : &*found;
}

// The fixture home of a Debian desktop user with one application of each kind.
class LinuxAppsTest : public ::testing::Test {
protected:
    // Builds the five applications the inventory test expects, plus three desktop entries that
    // must stay unlisted. The first argument of addFlatpak picks the installation: true gives
    // Notes a user install and false gives Paint Studio the system-wide one, as the expected
    // origins show.
    LinuxAppsTest() {
        notes = desktop.addFlatpak(true, "org.example.Notes", "Notes", "2.4.1", "notes");
        paint = desktop.addFlatpak(false, "org.example.Paint", "Paint Studio", "5.0", "paint");
        // The two AppImages lie in different folders, and only the first file name carries a
        // version. So one is listed with version 1.4.16 and the other with an empty version.
        writeAppImage(desktop.home("Applications/Obsidian-1.4.16-x86_64.AppImage"), 90000);
        writeAppImage(desktop.home(".local/bin/sketchbook"), 30000);
        // A script beside it is no AppImage.
        writeFile(desktop.home(".local/bin/backup.sh"), "#!/bin/sh\necho\n");
        // The arguments are the package name, the version, Installed-Size in KiB (2048 becomes
        // 2048 * 1024 bytes in the inventory), the desktop entry id, the display name and the
        // program. The returned path is the app's url.
        viewer = desktop.addPackage("imgview", "3.2-1", 2048, "org.example.ImageViewer",
                                    "Image Viewer", "imgview");
        // Hidden entries, entries of no package and entries of packages not installed are left
        // out.
        DebianDesktop::writeEntry(desktop.system("usr/share/applications/helper.desktop"),
                                  "Name=Helper\nExec=helper\nNoDisplay=true\n");
        // helperpkg does own the helper entry, so only the entry's NoDisplay key keeps it out of
        // the list.
        writeFile(desktop.system("var/lib/dpkg/info/helperpkg.list"),
                  "/usr/share/applications/helper.desktop\n");
        // No file list names stray.desktop, so the entry has no owning package.
        DebianDesktop::writeEntry(desktop.system("usr/share/applications/stray.desktop"),
                                  "Name=Stray\nExec=stray\n");
        DebianDesktop::writeEntry(desktop.system("usr/share/applications/gone.desktop"),
                                  "Name=Gone\nExec=gone\n");
        // The owner is named with an architecture suffix, but no package gone is installed, so
        // this entry is dropped too.
        writeFile(desktop.system("var/lib/dpkg/info/gone:amd64.list"),
                  "/usr/share/applications/gone.desktop\n");
    }

    // Scans afresh on every call, so it sees files a test wrote after construction. It throws
    // rather than return null, so a missing app ends the test with the app's name.
    InstalledApp app(const std::string& name) {
        const auto apps = AppInventory::scan();
        const InstalledApp* found = named(apps, name);
        if (!found) {
            throw std::runtime_error("not listed: " + name);
        }
        return *found;
    }

    // Fake home and system trees: home(), system() and commands() give the paths and the recorded
    // external commands that the tests check.
    DebianDesktop desktop;
    // The paths returned by addFlatpak and addPackage. Tests compare them with an app's url or
    // pass them to expectOnlyMoved.
    std::string notes;
    std::string paint;
    std::string viewer;
    // Records each superuser request instead of running it. adminScope is declared after it, so it
    // is built after it and destroyed before it, and it installs this backend for the whole test.
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
    platform::ScopedEnvironment adminScope = useAdminBackend(admin);
};

TEST_F(LinuxAppsTest, InventoryListsEachKindWithItsDetails) {
    std::vector<std::string> progress;
    // The scan reports a single progress step for the whole batch, which names the count of the
    // five apps listed.
    const auto apps =
        AppInventory::scan([&](const ScanProgress& step) { progress.push_back(step.message); });
    EXPECT_EQ(progress, std::vector<std::string>{"Measuring 5 apps"});

    struct Expected {
        std::string name;
        std::string url;
        std::string id;
        std::string version;
        Origin origin;
        std::string package;
        std::string executable;
    };
    // The rows are in the order the scan returns them, which is by name here. An AppImage's id is
    // its name, and its version and lower-case program come from its file name.
    const std::vector<Expected> expected{
        {"Image Viewer", viewer, "org.example.ImageViewer", "3.2-1", Origin::package, "imgview",
         "imgview"},
        {"Notes", notes, "org.example.Notes", "2.4.1", Origin::flatpakUser, "", "notes"},
        {"Obsidian", desktop.home("Applications/Obsidian-1.4.16-x86_64.AppImage"), "Obsidian",
         "1.4.16", Origin::appImage, "", "obsidian"},
        {"Paint Studio", paint, "org.example.Paint", "5.0", Origin::flatpakSystem, "", "paint"},
        {"sketchbook", desktop.home(".local/bin/sketchbook"), "sketchbook", "", Origin::appImage,
         "", "sketchbook"},
    };
    // If the sizes differ the test stops here, so the loop never reads past the end of expected.
    ASSERT_EQ(apps.size(), expected.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(apps[i].name, expected[i].name);
        EXPECT_EQ(apps[i].url, expected[i].url);
        EXPECT_EQ(apps[i].bundleID, expected[i].id);
        EXPECT_EQ(apps[i].version, expected[i].version);
        EXPECT_EQ(apps[i].origin, expected[i].origin);
        EXPECT_EQ(apps[i].package, expected[i].package);
        EXPECT_EQ(apps[i].executable, expected[i].executable);
        EXPECT_TRUE(apps[i].isRemovable());
        EXPECT_GT(apps[i].size, 0);
    }
    // A package's size is dpkg's Installed-Size; the others are measured.
    EXPECT_EQ(apps[0].size, 2048 * 1024);
    // apps[2] is the AppImage in ~/Applications, and its measured size is at least the space it
    // takes on disk.
    EXPECT_GE(apps[2].size, allocatedBytes(apps[2].url));
    // No command was needed: dpkg's file lists answered.
    EXPECT_EQ(desktop.commands().calls(), Calls{});
}

// The desktop's own essential packages and this application are listed but protected, each
// saying which rule protects it; an ordinary package is not.
TEST_F(LinuxAppsTest, EssentialPackagesAndBrimvaleItselfAreProtected) {
    // The seventh argument adds fields to the package's dpkg status record. These two fields are
    // the ones the protection reasons below name.
    desktop.addPackage("filer", "1.0", 512, "org.example.Files", "Files", "filer",
                       "Essential: yes\n");
    desktop.addPackage("session", "44", 512, "org.example.Session", "Session", "session",
                       "Priority: required\n");
    // A package with the application's own name is protected even though it has no special status
    // field.
    desktop.addPackage("brimvale", "1.0", 512, "io.brimvale.Brimvale", "Brimvale", "brimvale");
    // An empty reason marks an app that may be removed, as the plain Image Viewer package may be.
    const struct {
        const char* name;
        const char* protectedBecause;
    } cases[] = {
        {"Files", "an essential package of the system"},
        {"Session", "a package the system needs (priority required)"},
        {"Brimvale", "Brimvale itself"},
        {"Image Viewer", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalledApp found = app(c.name);
        EXPECT_EQ(found.protectedBecause, c.protectedBecause);
        EXPECT_EQ(found.isRemovable(), std::string(c.protectedBecause).empty());
    }
}

TEST_F(LinuxAppsTest, LastUseIsTheProgramsAccessTime) {
    // Forty days back (24 * 40 hours), cut to whole seconds. The value compared exactly with
    // lastUsed is then the same whole-second time that was set on each file.
    const auto used = std::chrono::system_clock::now() - std::chrono::hours(24 * 40);
    const auto whole = std::chrono::time_point_cast<std::chrono::seconds>(used);
    setTimes(desktop.home("Applications/Obsidian-1.4.16-x86_64.AppImage"), whole);
    setTimes(desktop.home(".local/bin/sketchbook"), whole);
    setTimes(desktop.system("usr/bin/imgview"), whole);
    // A Flatpak's program lies in its deployment, under current/active/files/bin below the path
    // addFlatpak returned.
    setTimes(notes + "/current/active/files/bin/notes", whole);
    const auto apps = AppInventory::scan();
    // One app for each kind whose program time is read: two AppImages, the package's program and a
    // user Flatpak.
    for (const std::string name : {"Obsidian", "sketchbook", "Image Viewer", "Notes"}) {
        SCOPED_TRACE(name);
        const InstalledApp* found = named(apps, name);
        ASSERT_NE(found, nullptr);
        // Reading an AppImage's header to recognise it does not count as a use.
        EXPECT_EQ(found->lastUsed, whole);
    }
}

TEST_F(LinuxAppsTest, AppImageNamesAndVersionsComeFromTheFileName) {
    // Each row gives a file name, the expected name and the expected version. Together they show
    // that the suffix matches in any letter case, that a v before the version is dropped and a
    // trailing architecture is cut off, and that a name without a version gets an empty one.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher", "1.18.11"},
        {"Joplin_v2.13.4.appimage", "Joplin", "2.13.4"},
        {"nvim.APPIMAGE", "nvim", ""},
        {"my-tool-2.0-aarch64.AppImage", "my-tool", "2.0"},
    };
    for (const auto& [file, name, version] : cases) {
        // The contents are not even an ELF file, so these files can be recognised only by their
        // suffix.
        writeFile(desktop.home("AppImages/" + file), "not even an ELF file");
    }
    const auto apps = AppInventory::scan();
    for (const auto& [file, name, version] : cases) {
        SCOPED_TRACE(file);
        const InstalledApp* found = named(apps, name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->version, version);
        EXPECT_EQ(found->url, desktop.home("AppImages/" + file));
    }
}

// With the file lists gone, ownership can only come from a single dpkg -S call that covers every
// entry.
TEST_F(LinuxAppsTest, OwnersComeFromDpkgSWhenTheFileListsAreMissing) {
    removeTree(desktop.system("var/lib/dpkg/info"));
    // The answer has three shapes. A plain owner line; a diversion line, which names no owning
    // package, so stray stays unowned; and a path with two owners, gone:amd64 and other, neither
    // of them installed.
    desktop.commands().answer("dpkg", "-S *",
                              "imgview: /usr/share/applications/org.example.ImageViewer.desktop\n"
                              "diversion by x from: /usr/share/applications/stray.desktop\n"
                              "gone:amd64, other: /usr/share/applications/gone.desktop\n");
    const auto apps = AppInventory::scan();
    ASSERT_NE(named(apps, "Image Viewer"), nullptr);
    EXPECT_EQ(named(apps, "Stray"), nullptr);
    EXPECT_EQ(named(apps, "Gone"), nullptr); // owned, but not installed
    const Calls calls = desktop.commands().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0], "dpkg");
    EXPECT_EQ(calls[0][1], "-S");
    EXPECT_EQ(calls[0].size(), 5u); // the three shown entries, asked once
}

TEST_F(LinuxAppsTest, LeftoversAreTheXdgFoldersAndTheSandboxHome) {
    // Writing these files creates their folders. Each folder is matched by the app's id or by a
    // form of its name, and .config/unrelated matches no app at all.
    for (const std::string folder :
         {".var/app/org.example.Notes/config/notes.conf", ".config/org.example.Notes/a",
          ".cache/notes/thumbs", ".local/state/Notes/x", ".config/obsidian/Preferences",
          ".local/share/obsidian/db", ".config/unrelated/file"}) {
        writeFileOfSize(desktop.home(folder), 4096);
    }
    // Flattens each leftover into url, kind and safety so that one comparison covers them all, and
    // checks that every leftover carries the app's bundleID.
    const auto leftovers = [](const InstalledApp& app) {
        std::vector<std::tuple<std::string, std::string, Safety>> found;
        for (const Leftover& leftover : LeftoverFinder::leftovers(app)) {
            found.emplace_back(leftover.url, leftover.kind, leftover.safety);
            EXPECT_EQ(leftover.bundleID, app.bundleID);
        }
        return found;
    };
    using Row = std::tuple<std::string, std::string, Safety>;
    // For Notes, the folder named by its full id and its sandbox home are safe to remove. The
    // folders matched only by a plain name, notes or Notes, are marked for review. The rows come
    // in the order Settings, Cache, State, Flatpak data, not in path order.
    EXPECT_EQ(leftovers(app("Notes")),
              (std::vector<Row>{
                  {desktop.home(".config/org.example.Notes"), "Settings", Safety::safe},
                  {desktop.home(".cache/notes"), "Cache", Safety::review},
                  {desktop.home(".local/state/Notes"), "State", Safety::review},
                  {desktop.home(".var/app/org.example.Notes"), "Flatpak data", Safety::safe},
              }));
    // The AppImage has no reverse-domain id, so both of its folders are matched by name and only
    // marked for review.
    EXPECT_EQ(leftovers(app("Obsidian")),
              (std::vector<Row>{
                  {desktop.home(".config/obsidian"), "Settings", Safety::review},
                  {desktop.home(".local/share/obsidian"), "App data", Safety::review},
              }));
}

// The folders of installed apps (Notes, Paint Studio, Image Viewer) are not orphans, and neither
// is the plainly named cache folder. Only org.gone.Editor's two folders are left.
TEST_F(LinuxAppsTest, OrphansInTheXdgFoldersAndSandboxHomes) {
    for (const std::string file :
         {".var/app/org.gone.Editor/data/x", ".config/org.gone.Editor/settings",
          ".var/app/org.example.Notes/data/x", ".cache/org.example.Paint/c",
          ".local/share/org.example.ImageViewer/y", ".cache/plainname/z"}) {
        writeFileOfSize(desktop.home(file), 8192);
    }
    std::vector<std::pair<std::string, std::string>> found;
    for (const Leftover& orphan : LeftoverFinder::orphans(AppInventory::scan())) {
        found.emplace_back(orphan.url, orphan.kind);
        EXPECT_EQ(orphan.bundleID, "org.gone.Editor");
        EXPECT_EQ(orphan.safety, Safety::review);
    }
    // The orphans' order is not part of the check, so both sides are sorted before the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {desktop.home(".config/org.gone.Editor"), "Settings"},
                         {desktop.home(".var/app/org.gone.Editor"), "Flatpak data"},
                     }));
}

// What stays where it was: everything below the home and the system tree but the given paths.
void expectOnlyMoved(const std::vector<std::string>& kept, const std::vector<std::string>& moved) {
    // paths::exists is false both for a path that moved and for one that was never created, so the
    // moved paths must have existed first for this check to mean anything.
    for (const std::string& path : kept) {
        EXPECT_TRUE(paths::exists(path)) << path << " should have stayed";
    }
    for (const std::string& path : moved) {
        EXPECT_FALSE(paths::exists(path)) << path << " should have moved";
    }
}

// The simulated removal would also take a second package, so uninstall refuses. Only the
// simulation runs, no admin prompt appears, and neither the package nor its leftover moves.
TEST_F(LinuxAppsTest, PackageTakingAnotherOneIsRefusedBeforeAnythingRuns) {
    desktop.commands().answer("apt-get", "-s remove imgview",
                              "NOTE: This is only a simulation!\n"
                              "Remv imgview-plugins [3.2-1]\n"
                              "Remv imgview [3.2-1]\n");
    // The leftover folder that would have gone to the Trash had the removal gone ahead.
    writeFileOfSize(desktop.home(".config/imgview/rc"), 4096);
    const InstalledApp viewerApp = app("Image Viewer");
    const auto leftovers = LeftoverFinder::leftovers(viewerApp);
    ASSERT_EQ(leftovers.size(), 1u);

    const CleanOutcome outcome = AppInventory::uninstall(viewerApp, leftovers);
    EXPECT_EQ(outcome.removedCount, 0);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].reason,
              "Removing imgview would also remove imgview-plugins, so nothing was removed.");
    EXPECT_EQ(desktop.commands().calls(), (Calls{{"apt-get", "-s", "remove", "imgview"}}));
    EXPECT_TRUE(admin->calls().empty());
    expectOnlyMoved({desktop.home(".config/imgview/rc"), viewer}, {});
}

// Each case gives the simulation's output, its exit status and the expected refusal, where an
// empty refusal means the removal may go ahead.
TEST_F(LinuxAppsTest, PlanningRefusalsTable) {
    struct Case {
        std::string simulation;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"Remv imgview [1]\nInst imgview-lite (1 Debian:12)\n", 0,
         "Removing imgview would install imgview-lite, so nothing was removed."},
        {"Remv a [1]\nRemv imgview [1]\nPurg b [1]\nRemv c:amd64 [1]\n", 0,
         "Removing imgview would also remove a, b and c:amd64, so nothing was removed."},
        {"Package 'imgview' is not installed, so not removed\n", 0,
         "The package manager would not remove imgview."},
        {"", 100, "The package manager could not plan the removal of imgview: E: locked"},
        {"Remv imgview:amd64 [1]\n", 0, ""},
        // The same package of another architecture is another package; each package once.
        {"Remv imgview:amd64 [1]\nRemv imgview:i386 [1]\n", 0,
         "Removing imgview would also remove imgview:i386, so nothing was removed."},
        {"Remv imgview:i386 [1]\nRemv imgview [1]\n", 0,
         "Removing imgview would also remove imgview:i386, so nothing was removed."},
        {"Remv a [1]\nRemv imgview [1]\nPurg a [1]\n", 0,
         "Removing imgview would also remove a, so nothing was removed."},
    };
    // Numbers the failing case in the message, since this loop has no SCOPED_TRACE.
    int rule = 0;
    for (const Case& each : cases) {
        // A fresh fake is made each round. The '*' pattern gives every apt-get call the same
        // output, status and standard error, and at status 100 the refusal quotes only the first
        // line, E: locked.
        FakeCommands fakes({"apt-get"});
        fakes.answer("apt-get", "*", each.simulation, each.status, "E: locked\nmore\n");
        EXPECT_EQ(linuxapps::packageRemovalRefusal("imgview").value_or(""), each.reason) << ++rule;
    }
    // A name that starts with a dash is refused before any command runs, since apt-get would take
    // it as an option.
    EXPECT_EQ(linuxapps::packageRemovalRefusal("-oAPT::x=y").value_or(""),
              "The package name cannot be handed to the package manager.");
}

// The helper removes the package with dpkg as the superuser; here its run is only recorded.
TEST_F(LinuxAppsTest, PackageRemovalRunsTheHelperBehindThePromptThenMovesLeftovers) {
    // This simulation removes only imgview, so the removal goes ahead.
    desktop.commands().answer("apt-get", "-s remove imgview", "Remv imgview [3.2-1]\n");
    writeFileOfSize(desktop.home(".config/imgview/rc"), 4096);
    writeFileOfSize(desktop.home(".config/other/rc"), 4096);
    const InstalledApp viewerApp = app("Image Viewer");
    const CleanOutcome outcome =
        AppInventory::uninstall(viewerApp, LeftoverFinder::leftovers(viewerApp));

    EXPECT_TRUE(outcome.failures.empty());
    // removedCount 2 counts the package and its leftover folder. freed is the package's size plus
    // the one 4096-byte leftover file.
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, viewerApp.size + 4096);
    EXPECT_EQ(desktop.commands().calls(), (Calls{{"apt-get", "-s", "remove", "imgview"}}));
    ASSERT_EQ(admin->calls().size(), 1u);
    // The helper is run as a program with arguments rather than a script, and its second argument
    // repeats the prompt text.
    EXPECT_EQ(admin->calls()[0].script, "");
    EXPECT_EQ(admin->calls()[0].program, builtAdminHelper());
    EXPECT_EQ(admin->calls()[0].arguments,
              (std::vector<std::string>{"remove-package", "Remove Image Viewer (package imgview)",
                                        "deb", "imgview"}));
    EXPECT_EQ(admin->calls()[0].prompt, "Remove Image Viewer (package imgview)");
    expectOnlyMoved({desktop.home(".config/other/rc"), paint, notes},
                    {desktop.home(".config/imgview")});
}

// A user Flatpak is removed with flatpak itself, as the user and without an admin prompt. If that
// fails, the leftovers stay where they are.
TEST_F(LinuxAppsTest, FlatpakRemovalUsesFlatpakAndAFailureMovesNothing) {
    writeFileOfSize(desktop.home(".var/app/org.example.Notes/data/n"), 4096);
    const InstalledApp notesApp = app("Notes");
    const auto leftovers = LeftoverFinder::leftovers(notesApp);
    ASSERT_EQ(leftovers.size(), 1u);

    // Exit status 1 with this standard error. The failure reason below is that text without its
    // trailing newline.
    desktop.commands().answer("flatpak", "uninstall *", "", 1,
                              "error: org.example.Notes is running\n");
    CleanOutcome outcome = AppInventory::uninstall(notesApp, leftovers);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].reason, "error: org.example.Notes is running");
    EXPECT_EQ(outcome.removedCount, 0);
    expectOnlyMoved({desktop.home(".var/app/org.example.Notes")}, {});

    // A fake with no answers set lets flatpak uninstall succeed. The count of 2 is the app plus
    // its sandbox home.
    FakeCommands working({"flatpak"});
    outcome = AppInventory::uninstall(notesApp, leftovers);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(working.calls(),
              (Calls{{"flatpak", "uninstall", "--user", "--noninteractive", "org.example.Notes"}}));
    EXPECT_TRUE(admin->calls().empty());
    expectOnlyMoved({paint, viewer}, {desktop.home(".var/app/org.example.Notes")});
}

// What each kind's uninstall leaves in the history: an AppImage lies in the Trash in one record
// with its files, so that Put Back brings back both; a Flatpak application or a package is gone for
// good and offers nothing to put back, while the files it left lie in the Trash under their own
// record.
TEST_F(LinuxAppsTest, ToolRemovalsAreRecordedWithNothingToPutBack) {
    desktop.commands().answer("apt-get", "-s remove imgview", "Remv imgview [3.2-1]\n");
    writeFileOfSize(desktop.home(".var/app/org.example.Notes/data/n"), 4096);
    writeFileOfSize(desktop.home(".config/imgview/rc"), 4096);
    writeFileOfSize(desktop.home(".config/obsidian/rc"), 4096);
    // Each row gives the record that holds what went to the Trash, how many entries it has, and
    // the separate uninstall record, which is empty for an AppImage because it has none. The last
    // flag says whether the outcome carries a record id, and among these rows only the AppImage's
    // single record gives one.
    struct Case {
        std::string name;
        std::string dataTitle;      // the record that holds what lies in the Trash
        std::size_t dataEntries;    // its entries: the files, and the AppImage with them
        std::string uninstallTitle; // "": no record of the uninstall itself
        bool outcomeNamesRecord;
    };
    const Case cases[] = {
        {"Obsidian", "Uninstalled Obsidian", 2, "", true},
        {"Notes", "Removed Notes leftovers", 1, "Uninstalled Notes (Flatpak)", false},
        {"Image Viewer", "Removed Image Viewer leftovers", 1,
         "Uninstalled Image Viewer (package imgview)", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Built each round so that a Flatpak uninstall succeeds; the other kinds make no flatpak
        // call.
        FakeCommands flatpak({"flatpak"});
        const InstalledApp removed = app(each.name);
        const auto leftovers = LeftoverFinder::leftovers(removed);
        ASSERT_EQ(leftovers.size(), 1u);
        const CleanOutcome outcome = AppInventory::uninstall(removed, leftovers);
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(outcome.removedCount, 2);
        EXPECT_EQ(outcome.recordID.has_value(), each.outcomeNamesRecord);

        // Fetched after each uninstall, so it also holds the records of earlier rounds. titled
        // returns the first record with the given title.
        const auto history = Trasher::shared().history();
        const auto titled = [&](const std::string& title) {
            return std::find_if(history.begin(), history.end(),
                                [&](const CleanRecord& record) { return record.title == title; });
        };
        const auto data = titled(each.dataTitle);
        ASSERT_NE(data, history.end());
        EXPECT_TRUE(data->canPutBack());
        EXPECT_EQ(data->entries.size(), each.dataEntries);
        if (each.uninstallTitle.empty()) {
            // The AppImage comes back with its files.
            EXPECT_FALSE(paths::exists(removed.url));
            // Put Back restores two entries: the AppImage and its leftover folder.
            EXPECT_EQ(Trasher::shared().putBack(data->id), 2);
            EXPECT_TRUE(paths::exists(removed.url));
            EXPECT_TRUE(paths::exists(leftovers[0].url));
            continue;
        }
        const auto uninstalled = titled(each.uninstallTitle);
        ASSERT_NE(uninstalled, history.end());
        EXPECT_FALSE(uninstalled->canPutBack());
        // The uninstall record keeps the app's path and size but no Trash location, so there is
        // nothing to put back.
        EXPECT_EQ(uninstalled->entries,
                  (std::vector<CleanRecord::Entry>{{removed.url, std::nullopt, removed.size}}));
    }
}

// A system-wide Flatpak goes through the admin helper, which is tried three times: cancelled,
// succeeding and failing. No plain flatpak command runs in any of the three.
TEST_F(LinuxAppsTest, SystemFlatpakRemovalAsksForThePassword) {
    admin->answerCancelled();
    // A cancelled prompt gives one failure and removes nothing.
    CleanOutcome outcome = AppInventory::uninstall(app("Paint Studio"), {});
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_EQ(desktop.commands().calls(), Calls{});

    admin->answerOk();
    outcome = AppInventory::uninstall(app("Paint Studio"), {});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(desktop.commands().calls(), Calls{});
    const std::string summary = "Remove Paint Studio for all users (org.example.Paint)";
    EXPECT_EQ(admin->calls().back().program, builtAdminHelper());
    // The kind argument is flatpak here, where a package gets deb.
    EXPECT_EQ(
        admin->calls().back().arguments,
        (std::vector<std::string>{"remove-package", summary, "flatpak", "org.example.Paint"}));
    EXPECT_EQ(admin->calls().back().prompt, summary);

    // The helper's failure text becomes the failure reason unchanged.
    admin->answerFailed("dpkg: error: the package is needed by another");
    outcome = AppInventory::uninstall(app("Paint Studio"), {});
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].reason, "dpkg: error: the package is needed by another");
}

// An AppImage is a plain file. It goes to the user's Trash under dataHome with its own file name,
// and no command runs.
TEST_F(LinuxAppsTest, AnAppImageGoesToTheTrash) {
    const InstalledApp obsidian = app("Obsidian");
    const CleanOutcome outcome = AppInventory::uninstall(obsidian, {});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 1);
    expectOnlyMoved({desktop.home(".local/bin/sketchbook")}, {obsidian.url});
    EXPECT_TRUE(paths::exists(platform::Environment::current()->dataHome +
                              "/Trash/files/Obsidian-1.4.16-x86_64.AppImage"));
    EXPECT_EQ(desktop.commands().calls(), Calls{});
}

// Each installation is asked once, user first. A listed app that is not installed,
// org.example.Unknown, is ignored.
TEST_F(LinuxAppsTest, FlatpakUpdatesComeFromTheRemotesListing) {
    desktop.commands().answer("flatpak", "remote-ls * --user",
                              "org.example.Notes\t2.5.0\t8e1f00aa11bb22cc33dd\n"
                              "org.example.Unknown\t9\tffff\n");
    desktop.commands().answer("flatpak", "remote-ls * --system",
                              "org.example.Paint\t5.0\t0123456789abcdef\n");
    const auto apps = AppInventory::scan();
    std::vector<std::string> progress;
    const auto updates = UpdateChecker::check(apps, [&](const ScanProgress& step) {
                             progress.push_back(step.message);
                         }).updates;
    // One progress step is reported for each installation asked, not for each app.
    EXPECT_EQ(progress, (std::vector<std::string>{"Checking 1 of 2", "Checking 2 of 2"}));
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].app.name, "Notes");
    EXPECT_EQ(updates[0].latestVersion, "2.5.0");
    EXPECT_EQ(updates[0].source, "Flatpak");
    EXPECT_EQ(updates[0].link, std::nullopt);
    EXPECT_EQ(updates[1].app.name, "Paint Studio");
    EXPECT_EQ(updates[1].latestVersion, "5.0 (0123456789ab)"); // a rebuild of the same version
    // Each expected call is these words followed by the installation flag, built for --user and
    // then for --system.
    const std::vector<std::string> listing{"remote-ls", "--updates", "--app",
                                           "--columns=application,version,commit"};
    Calls expected;
    for (const std::string installation : {"--user", "--system"}) {
        expected.push_back({"flatpak"});
        expected.back().insert(expected.back().end(), listing.begin(), listing.end());
        expected.back().push_back(installation);
    }
    EXPECT_EQ(desktop.commands().calls(), expected);
}

} // namespace
} // namespace ferrow

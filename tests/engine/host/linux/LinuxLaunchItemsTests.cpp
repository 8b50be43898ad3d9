// The launch items of a Linux desktop: units read from the folders, their states, descriptions
// and running states from the service managers (fakes on private buses), autostart entries.
#include "DebianDesktop.h"

#include "core/Paths.h"
#include "engine/bus/ServiceBuses.h"
#include "host/launch/LaunchItems.h"
#include "host/shell/AdminRunner.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;
using Domain = LaunchItem::Domain;
using Source = LaunchItem::Source;

using Lines = std::vector<std::string>;
// The two calls every load makes to each manager, in this order. Tests compare whole call logs
// with it, or skip its two entries to see only the calls that came after.
const Lines listings{"ListUnitFilesByPatterns *.service", "ListUnitsByPatterns *.service"};

// Creates the link's folder first. An ASSERT in a void helper returns only from the helper, so the
// calling test carries on after a failed link.
void link(const std::string& target, const std::string& path) {
    makeDirs(paths::parent(path));
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

// Returns the first item with exactly this label, or nullptr. The pointer lives only as long as
// items.
const LaunchItem* labelled(const std::vector<LaunchItem>& items, const std::string& label) {
    for (const LaunchItem& item : items) {
        if (item.label == label) {
            return &item;
        }
    }
    return nullptr;
}

// A desktop with a user unit enabled by its link, one the system reports disabled, the user's
// own autostart entry, a system entry the user switched off, one switched off by the desktop's
// own key, and two system services.
class LinuxLaunchItemsTest : public ::testing::Test {
protected:
    // The programs are made executable, so items that run them count as installed. Load lists
    // seven items from this setup; linked.service, the template unit, static-thing and the
    // manager's pipewire unit are not among them.
    LinuxLaunchItemsTest() {
        for (const std::string program : {"syncer", "tracker-miner", "print-applet"}) {
            writeFile(desktop.system("usr/bin/" + program), "");
            ::chmod(desktop.system("usr/bin/" + program).c_str(), 0755);
        }
        // Restart=always makes the unit keep-alive, and the relative link in default.target.wants
        // switches it on.
        DebianDesktop::writeUnit(units("sync.service"), "syncer --daemon", "Restart=always\n");
        link("../sync.service", units("default.target.wants/sync.service"));
        // The program path does not exist, so this item reports its program missing.
        DebianDesktop::writeUnit(units("backup.service"), "/nonexistent/backup-tool");
        writeFile(desktop.system("elsewhere/linked.service"), "[Service]\nExecStart=/bin/true\n");
        link(desktop.system("elsewhere/linked.service"), units("linked.service"));
        DebianDesktop::writeUnit(units("templated@.service"), "/bin/true");

        DebianDesktop::writeEntry(autostart("todo.desktop"), "Name=Todo\nExec=syncer --todo\n");
        // The user's copy below sets Hidden=true, so Tracker is listed once, at the system path,
        // and disabled.
        DebianDesktop::writeEntry(systemAutostart("tracker.desktop"),
                                  "Name=Tracker\nExec=tracker-miner\nOnlyShowIn=GNOME;\n");
        DebianDesktop::writeEntry(autostart("tracker.desktop"),
                                  "Name=Tracker\nExec=tracker-miner\nHidden=true\n");
        // Switched off by its own key, not by a user copy.
        DebianDesktop::writeEntry(systemAutostart("print-applet.desktop"),
                                  "Name=Print Applet\nExec=print-applet\n"
                                  "X-GNOME-Autostart-enabled=false\n");

        DebianDesktop::writeUnit(desktop.system("lib/systemd/system/printer.service"),
                                 "/bin/true -f");
        link(desktop.system("lib/systemd/system/printer.service"),
             desktop.system("etc/systemd/system/multi-user.target.wants/printer.service"));
        DebianDesktop::writeUnit(desktop.system("lib/systemd/system/scanner.service"), "/bin/true");
        DebianDesktop::writeUnit(desktop.system("lib/systemd/system/static-thing.service"),
                                 "/usr/sbin/thing");

        // Each record gives a unit path, its file state, a description, an active state and a
        // flag. backup.service gets only a path and a state, so its description falls back to the
        // one in its unit file.
        buses.userManager.setUnits(
            {{units("sync.service"), "enabled", "File sync daemon", "active", true},
             {units("backup.service"), "disabled"},
             {"/usr/lib/systemd/user/pipewire.service", "enabled", "PipeWire", "active", true}});
        // The paths are written as a real system would name them. The expected urls show that load
        // ties them to the files below the fake system root.
        buses.systemManager.setUnits(
            {{"/lib/systemd/system/printer.service", "enabled", "Printing service", "active", true},
             {"/lib/systemd/system/scanner.service", "disabled", "Scanner daemon", "failed", true},
             {"/lib/systemd/system/static-thing.service", "static"}});
    }

    // Paths of the user's units, the user's autostart entries and the system autostart entries in
    // the fake trees.
    std::string units(const std::string& name) const {
        return desktop.home(".config/systemd/user/" + name);
    }
    std::string autostart(const std::string& name) const {
        return desktop.home(".config/autostart/" + name);
    }
    std::string systemAutostart(const std::string& name) const {
        return desktop.system("etc/xdg/autostart/" + name);
    }

    DebianDesktop desktop;
    // Private session and system buses with fake service managers. Their call logs are what the
    // tests check.
    ServiceBuses buses;
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
    // Declared after admin, so it is built after it and destroyed before it.
    platform::ScopedEnvironment adminScope = useAdminBackend(admin);
};

// Units carry their manager's description (else their file's) and running state; the managers
// are asked twice each, whatever the number of units.
TEST_F(LinuxLaunchItemsTest, LoadFindsUnitsAndAutostartEntries) {
    const auto items = LaunchItems::load();
    struct Expected {
        std::string label;
        std::string url;
        Domain domain;
        Source source;
        std::string owner;
        bool disabled;
        std::optional<bool> loaded;
        std::optional<std::string> running;
        bool keepAlive;
        bool missing;
    };
    const std::vector<Expected> expected{
        {"print-applet", systemAutostart("print-applet.desktop"), Domain::globalAgent,
         Source::autostart, "Print Applet", true, std::nullopt, std::nullopt, false, false},
        {"tracker", systemAutostart("tracker.desktop"), Domain::globalAgent, Source::autostart,
         "Tracker", true, std::nullopt, std::nullopt, false, false},
        {"printer.service", desktop.system("lib/systemd/system/printer.service"),
         Domain::globalDaemon, Source::systemd, "Printing service", false, std::nullopt, "active",
         false, false},
        {"scanner.service", desktop.system("lib/systemd/system/scanner.service"),
         Domain::globalDaemon, Source::systemd, "Scanner daemon", true, std::nullopt, "failed",
         false, false},
        {"sync.service", units("sync.service"), Domain::userAgent, Source::systemd,
         "File sync daemon", false, true, "active", true, false},
        {"backup.service", units("backup.service"), Domain::userAgent, Source::systemd, "Test unit",
         true, false, "inactive", false, true},
        {"todo", autostart("todo.desktop"), Domain::userAgent, Source::autostart, "Todo", false,
         std::nullopt, std::nullopt, false, false},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(items[i].label, expected[i].label);
        EXPECT_EQ(items[i].url, expected[i].url);
        EXPECT_EQ(items[i].domain, expected[i].domain);
        EXPECT_EQ(items[i].source, expected[i].source);
        EXPECT_EQ(items[i].owner(), expected[i].owner);
        EXPECT_EQ(items[i].isDisabled, expected[i].disabled);
        EXPECT_EQ(items[i].isLoaded, expected[i].loaded);
        EXPECT_EQ(items[i].runningState, expected[i].running);
        EXPECT_EQ(items[i].keepAlive, expected[i].keepAlive);
        EXPECT_EQ(items[i].programMissing(), expected[i].missing);
    }
    // A program named by a bare word is found below the fake system's usr/bin.
    EXPECT_EQ(labelled(items, "sync.service")->program, desktop.system("usr/bin/syncer"));
    EXPECT_EQ(buses.userManager.calls(), listings);
    EXPECT_EQ(buses.systemManager.calls(), listings);
}

// A unit its manager leaves out of the listing is asked for by name; one the manager does not
// know at all is switched on only by a ".wants" link.
TEST_F(LinuxLaunchItemsTest, AUnitTheListingLeavesOutIsAskedForByName) {
    // extra.service is in neither listing, so load asks for it by name. With no wants link it is
    // disabled and reported inactive.
    DebianDesktop::writeUnit(units("extra.service"), "/bin/true");
    const auto items = LaunchItems::load();
    EXPECT_TRUE(labelled(items, "extra.service")->isDisabled);
    EXPECT_EQ(labelled(items, "extra.service")->runningState, "inactive");
    EXPECT_EQ(buses.userManager.calls(),
              (Lines{listings[0], listings[1], "GetUnitFileState extra.service"}));
}

// Both bus addresses point at a socket path that nothing listens on, so no manager answers.
TEST_F(LinuxLaunchItemsTest, WithoutTheServiceManagersTheWantsLinksDecide) {
    platform::Environment environment = *platform::Environment::current();
    environment.sessionBusAddress = "unix:path=" + desktop.system("run/no-bus");
    environment.systemBusAddress = "unix:path=" + desktop.system("run/no-bus");
    const platform::ScopedEnvironment scope(std::move(environment));
    const auto items = LaunchItems::load();
    EXPECT_FALSE(labelled(items, "sync.service")->isDisabled);
    EXPECT_EQ(labelled(items, "sync.service")->runningState, std::nullopt);
    // With no manager to ask, the description comes from the unit file itself.
    EXPECT_EQ(labelled(items, "sync.service")->owner(), "Test unit");
    EXPECT_TRUE(labelled(items, "backup.service")->isDisabled);
    EXPECT_FALSE(labelled(items, "printer.service")->isDisabled);
    EXPECT_EQ(labelled(items, "scanner.service"), nullptr); // nothing names it any more
}

// Each switch is followed by a Reload. The first two logged calls are the listings from load.
TEST_F(LinuxLaunchItemsTest, UserUnitsSwitchThroughTheUsersManager) {
    const auto items = LaunchItems::load();
    LaunchItems::setEnabled(false, *labelled(items, "sync.service"));
    LaunchItems::setEnabled(true, *labelled(items, "backup.service"));
    EXPECT_EQ(buses.userManager.state("sync.service"), "disabled");
    EXPECT_EQ(buses.userManager.state("backup.service"), "enabled");
    const Lines calls = buses.userManager.calls();
    EXPECT_EQ(Lines(calls.begin() + 2, calls.end()),
              (Lines{"DisableUnitFiles sync.service", "Reload", "EnableUnitFiles backup.service",
                     "Reload"}));

    // From here on, DisableUnitFiles answers with this D-Bus error, and its message becomes the
    // failure's description.
    buses.userManager.failCalls("DisableUnitFiles", "org.freedesktop.systemd1.NoSuchUnit",
                                "Unit file sync.service does not exist.");
    try {
        LaunchItems::setEnabled(false, *labelled(items, "sync.service"));
        FAIL() << "a refused switch must throw";
    } catch (const AdminRunner::Failure& failure) {
        EXPECT_EQ(failure.description(), "Unit file sync.service does not exist.");
    }
    // A user unit never goes through the admin helper or the system manager.
    EXPECT_TRUE(admin->calls().empty());
    EXPECT_TRUE(buses.systemManager.calls() == listings);

    // A label that looks like an option is refused before any call reaches the bus, so the call
    // count does not change.
    LaunchItem hostile = *labelled(items, "sync.service");
    hostile.label = "--root=/.service";
    const std::size_t before = buses.userManager.calls().size();
    EXPECT_THROW(LaunchItems::setEnabled(false, hostile), AdminRunner::Failure);
    EXPECT_EQ(buses.userManager.calls().size(), before);
}

// A system service is switched by the administrator helper behind one prompt that names it; the
// helper asks the system's manager itself. Here the helper runs as the program it is, as the
// current user, against the fake system manager.
TEST_F(LinuxLaunchItemsTest, DaemonsSwitchThroughTheHelperBehindOnePrompt) {
    // Cancelling the prompt leaves the unit as it was. The helper's arguments are the verb, the
    // prompt text, on or off, and the unit name.
    const auto items = LaunchItems::load();
    admin->answerCancelled();
    EXPECT_THROW(LaunchItems::setEnabled(true, *labelled(items, "scanner.service")),
                 AdminRunner::Failure);
    ASSERT_EQ(admin->calls().size(), 1u);
    EXPECT_EQ(admin->calls()[0].program, builtAdminHelper());
    EXPECT_EQ(admin->calls()[0].arguments,
              (Lines{"switch-service", "Switch on Scanner daemon (scanner.service)", "on",
                     "scanner.service"}));
    EXPECT_EQ(admin->calls()[0].prompt, "Switch on Scanner daemon (scanner.service)");
    EXPECT_EQ(buses.systemManager.state("scanner.service"), "disabled");

    // From here on, the fake backend runs the helper itself. Pointing the standard system bus
    // variable at the private bus makes the helper talk to the fake manager.
    admin->answerByRunning();
    const std::string address = buses.systemBus.address().toStdString();
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    LaunchItems::setEnabled(false, *labelled(items, "printer.service"));
    buses.systemManager.failCalls("EnableUnitFiles", "org.freedesktop.DBus.Error.AccessDenied",
                                  "Access denied");
    try {
        LaunchItems::setEnabled(true, *labelled(items, "scanner.service"));
        // ADD_FAILURE is used rather than FAIL so the test goes on to unset the variable, instead
        // of returning with it still set.
        ADD_FAILURE() << "a refused switch must throw";
    } catch (const AdminRunner::Failure& failure) {
        // The helper's failure text is prefixed with the helper program's name.
        EXPECT_EQ(failure.description(), "brimvale-admin-helper: Access denied");
    }
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_EQ(buses.systemManager.state("printer.service"), "disabled");
    EXPECT_EQ(buses.systemManager.state("scanner.service"), "disabled");
    const Lines calls = buses.systemManager.calls();
    // The helper reads each unit's state before switching it, and the refused enable is followed
    // by no Reload.
    EXPECT_EQ(
        Lines(calls.begin() + 2, calls.end()),
        (Lines{"GetUnitFileState printer.service", "DisableUnitFiles printer.service", "Reload",
               "GetUnitFileState scanner.service", "EnableUnitFiles scanner.service"}));
    EXPECT_TRUE(buses.userManager.calls() == listings);
}

// A system entry is switched by writing a user copy in which X-GNOME-Autostart-enabled and Hidden
// agree. The system file is never written.
TEST_F(LinuxLaunchItemsTest, AutostartEntriesSwitchByHiddenInTheUsersCopy) {
    auto items = LaunchItems::load();
    const std::string systemText = readFile(systemAutostart("print-applet.desktop"));

    // A system entry: the user's copy is made from it and carries the switch.
    LaunchItems::setEnabled(true, *labelled(items, "print-applet"));
    EXPECT_EQ(readFile(autostart("print-applet.desktop")),
              "[Desktop Entry]\nType=Application\nName=Print Applet\nExec=print-applet\n"
              "X-GNOME-Autostart-enabled=true\nHidden=false\n");
    EXPECT_EQ(readFile(systemAutostart("print-applet.desktop")), systemText);
    // Once the copy exists, the item still belongs to the global domain.
    items = LaunchItems::load();
    EXPECT_FALSE(labelled(items, "print-applet")->isDisabled);
    EXPECT_EQ(labelled(items, "print-applet")->domain, Domain::globalAgent);

    LaunchItems::setEnabled(false, *labelled(items, "print-applet"));
    EXPECT_TRUE(labelled(LaunchItems::load(), "print-applet")->isDisabled);

    // The user's own entry is changed in place, every other line kept.
    LaunchItems::setEnabled(false, *labelled(items, "todo"));
    // The user's own entry gets Hidden=true added, with its other lines kept in their order.
    EXPECT_EQ(readFile(autostart("todo.desktop")),
              "[Desktop Entry]\nType=Application\nName=Todo\nExec=syncer --todo\nHidden=true\n");
    EXPECT_TRUE(labelled(LaunchItems::load(), "todo")->isDisabled);
    EXPECT_TRUE(admin->calls().empty());
}

// The folder loses write permission. If access still reports it writable, as it does for a user
// allowed to write anywhere, the test restores the mode and skips.
TEST_F(LinuxLaunchItemsTest, AnUnwritableAutostartFolderIsReported) {
    const auto items = LaunchItems::load();
    ::chmod(desktop.home(".config/autostart").c_str(), 0500);
    const std::string before = readFile(autostart("todo.desktop"));
    if (::access(desktop.home(".config/autostart").c_str(), W_OK) == 0) {
        ::chmod(desktop.home(".config/autostart").c_str(), 0700);
        GTEST_SKIP() << "running with the power to write anywhere";
    }
    // The refused switch must leave the entry as it was, which is checked after the mode is
    // restored.
    EXPECT_THROW(LaunchItems::setEnabled(false, *labelled(items, "todo")), AdminRunner::Failure);
    ::chmod(desktop.home(".config/autostart").c_str(), 0700);
    EXPECT_EQ(readFile(autostart("todo.desktop")), before);
}

// Only user-domain items can be removed. A unit goes to the Trash and is followed by a Reload; an
// autostart entry goes to the Trash alone.
TEST_F(LinuxLaunchItemsTest, OnlyTheUsersOwnAgentsAreRemoved) {
    const auto items = LaunchItems::load();
    const std::string trash = platform::Environment::current()->dataHome + "/Trash/files/";

    CleanOutcome outcome = LaunchItems::remove(*labelled(items, "backup.service"));
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_FALSE(paths::exists(units("backup.service")));
    EXPECT_TRUE(paths::exists(trash + "backup.service"));
    EXPECT_EQ(buses.userManager.calls().back(), "Reload");
    const std::size_t reloaded = buses.userManager.calls().size();

    outcome = LaunchItems::remove(*labelled(items, "todo"));
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_TRUE(paths::exists(trash + "todo.desktop"));

    // A system entry that has a user copy, and a system unit, are both refused, and none of their
    // files move.
    for (const std::string label : {"tracker", "printer.service"}) {
        outcome = LaunchItems::remove(*labelled(items, label));
        EXPECT_EQ(outcome.removedCount, 0) << label;
        ASSERT_EQ(outcome.failures.size(), 1u) << label;
        EXPECT_EQ(outcome.failures[0].reason, "Only your own startup items can be removed.");
    }
    EXPECT_TRUE(paths::exists(systemAutostart("tracker.desktop")));
    EXPECT_TRUE(paths::exists(autostart("tracker.desktop")));
    EXPECT_TRUE(paths::exists(desktop.system("lib/systemd/system/printer.service")));
    EXPECT_TRUE(paths::exists(units("sync.service")));
    // The refused removals sent no Reload.
    EXPECT_EQ(buses.userManager.calls().size(), reloaded);
    EXPECT_TRUE(buses.systemManager.calls() == listings);
}

// A removed unit goes to the Trash with the links that switched it on, in one record of one
// startup item: put back, it is switched on as before and counted once. A unit that cannot go
// keeps its links where they are.
TEST_F(LinuxLaunchItemsTest, PutBackOfARemovedUnitSwitchesItOnAgain) {
    // A relative alias link placed beside the unit.
    link("sync.service", units("syncd.service")); // an alias of it
    const auto items = LaunchItems::load();
    const std::string wants = units("default.target.wants/sync.service");

    // Removing the unit also takes its wants link and its alias. All three go into one record,
    // which counts as a single item.
    const CleanOutcome outcome = LaunchItems::remove(*labelled(items, "sync.service"));
    EXPECT_EQ(outcome.removedCount, 1);
    // The unit is the one item removed; its links went with it.
    EXPECT_EQ(outcome.removed, std::vector<std::string>{units("sync.service")});
    EXPECT_TRUE(outcome.failures.empty());
    for (const std::string& gone : {units("sync.service"), wants, units("syncd.service")}) {
        struct stat status {};
        EXPECT_NE(::lstat(gone.c_str(), &status), 0) << gone << " stayed";
    }
    ASSERT_TRUE(outcome.recordID);
    std::set<std::string> recorded;
    for (const CleanRecord& record : Trasher::shared().history()) {
        if (record.id == *outcome.recordID) {
            EXPECT_EQ(record.title, "Removed startup item sync.service");
            EXPECT_EQ(record.itemCount(), 1);
            for (const auto& entry : record.entries) {
                recorded.insert(entry.original);
            }
        }
    }
    EXPECT_EQ(recorded,
              (std::set<std::string>{units("sync.service"), units("syncd.service"), wants}));
    EXPECT_EQ(buses.userManager.calls().back(), "Reload");

    EXPECT_EQ(Trasher::shared().putBack(*outcome.recordID), 1);
    // Reads at most 63 bytes, so the zeroed buffer always stays terminated.
    char target[64] = {};
    // Put Back restores the link with its relative target unchanged.
    ASSERT_GT(::readlink(wants.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), "../sync.service");
    const auto reloaded = LaunchItems::load();
    const LaunchItem* back = labelled(reloaded, "sync.service");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isDisabled);

    // The unit file went away behind the list's back: nothing is removed, the link stays.
    const auto again = LaunchItems::load();
    // The unit file is deleted behind the loaded list's back.
    ASSERT_EQ(::unlink(units("sync.service").c_str()), 0);
    const CleanOutcome stayed = LaunchItems::remove(*labelled(again, "sync.service"));
    EXPECT_EQ(stayed.removedCount, 0);
    EXPECT_TRUE(stayed.removed.empty());
    EXPECT_EQ(stayed.failures.size(), 1u);
    EXPECT_EQ(stayed.recordID, std::nullopt);
    // 15 is the length of ../sync.service (3 + 12), so the link still points where it did.
    EXPECT_EQ(::readlink(wants.c_str(), target, sizeof target - 1), 15);
}

// Switching an entry rewrites it, keeping the permissions it had; a user copy of a system entry
// gets the system entry's.
TEST_F(LinuxLaunchItemsTest, SwitchingAnEntryKeepsItsMode) {
    const auto items = LaunchItems::load();
    // Returns a path's permission and special bits, or 0 if stat fails.
    const auto mode = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0U;
    };
    // Sets the entry's mode, switches it off, and checks that the rewrite kept 0644 and then 0640.
    for (const auto& [entry, before] :
         std::vector<std::pair<std::string, unsigned>>{{"todo", 0644}, {"todo", 0640}}) {
        ASSERT_EQ(::chmod(autostart("todo.desktop").c_str(), before), 0);
        LaunchItems::setEnabled(false, *labelled(items, entry));
        EXPECT_EQ(mode(autostart("todo.desktop")), before);
    }
    // The user copy made from a system entry takes the system entry's 0644.
    ASSERT_EQ(::chmod(systemAutostart("print-applet.desktop").c_str(), 0644), 0);
    LaunchItems::setEnabled(true, *labelled(items, "print-applet"));
    EXPECT_EQ(mode(autostart("print-applet.desktop")), 0644U);
}

// A job whose program is not installed cannot start: it is broken, and says why.
TEST_F(LinuxLaunchItemsTest, AJobWhoseProgramIsNotInstalledIsBroken) {
    DebianDesktop::writeEntry(autostart("notifier.desktop"),
                              "Name=Notifier\nExec=chat-notifier --tray\n");
    // The leading - and @ are unit-file ExecStart prefixes. The reason names relayd without its
    // dash, and for @syncer quiet-syncer the program is syncer.
    DebianDesktop::writeUnit(units("relay.service"), "-relayd --foreground");
    DebianDesktop::writeUnit(units("quiet.service"), "@syncer quiet-syncer");
    const auto items = LaunchItems::load();
    // When a reason is given, programMissing is true and brokenReason repeats it. A bare name that
    // cannot be found is reported not installed, and a missing absolute path as no longer
    // existing.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"notifier", "Its program chat-notifier is not installed."},
        {"relay.service", "Its program relayd is not installed."},
        {"backup.service", "Its program /nonexistent/backup-tool no longer exists."},
        {"quiet.service", std::nullopt},
        {"todo", std::nullopt},
        {"tracker", std::nullopt},
    };
    for (const auto& [label, reason] : cases) {
        SCOPED_TRACE(label);
        const LaunchItem* item = labelled(items, label);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->programMissing(), reason.has_value());
        EXPECT_EQ(item->brokenReason(), reason);
    }
    EXPECT_EQ(labelled(items, "quiet.service")->program, desktop.system("usr/bin/syncer"));
}

// A unit alias (a link to a unit of another name) is that unit: listed once, under the unit's
// own name with its description and running state, and switched on when the alias is wanted. A
// link to a file of the same name is a linked unit, and one to /dev/null a masked unit, as
// before.
TEST_F(LinuxLaunchItemsTest, AnAliasIsListedOnceUnderItsUnit) {
    // ssh.service has an alias, sshd.service, and a wants link. local-backup.service is switched
    // on only through its alias's wants link. relay.service is a link to a file of the same name
    // elsewhere, and masked.service links to /dev/null.
    const std::string etc = desktop.system("etc/systemd/system/");
    const std::string lib = desktop.system("lib/systemd/system/");
    DebianDesktop::writeUnit(lib + "ssh.service", "/bin/true");
    link(lib + "ssh.service", etc + "sshd.service");
    link(lib + "ssh.service", etc + "multi-user.target.wants/ssh.service");
    DebianDesktop::writeUnit(etc + "local-backup.service", "/bin/true");
    link("local-backup.service", etc + "nightly-backup.service");
    link("../nightly-backup.service", etc + "timers.target.wants/nightly-backup.service");
    DebianDesktop::writeUnit(desktop.system("opt/relay/relay.service"), "/bin/true");
    link(desktop.system("opt/relay/relay.service"), etc + "relay.service");
    link("/dev/null", etc + "masked.service");
    // The manager reports sshd as an alias and masked as masked, and neither becomes an item of
    // its own.
    buses.systemManager.setUnits(
        {{lib + "printer.service", "enabled", "Printing service", "active", true},
         {lib + "scanner.service", "disabled", "Scanner daemon", "failed", true},
         {lib + "ssh.service", "enabled", "OpenBSD Secure Shell server", "active", true},
         {etc + "sshd.service", "alias"},
         {etc + "masked.service", "masked"}});

    const auto items = LaunchItems::load();
    std::vector<std::string> daemons;
    for (const LaunchItem& item : items) {
        if (item.domain == Domain::globalDaemon) {
            daemons.push_back(item.label);
        }
    }
    // In the order of their descriptions.
    EXPECT_EQ(daemons,
              (std::vector<std::string>{"ssh.service", "printer.service", "scanner.service",
                                        "local-backup.service", "relay.service"}));
    // The aliased unit keeps its own path, description and running state.
    EXPECT_EQ(labelled(items, "ssh.service")->url, lib + "ssh.service");
    EXPECT_EQ(labelled(items, "ssh.service")->owner(), "OpenBSD Secure Shell server");
    EXPECT_TRUE(labelled(items, "ssh.service")->isRunning());
    EXPECT_FALSE(labelled(items, "ssh.service")->isDisabled);
    EXPECT_EQ(labelled(items, "local-backup.service")->url, etc + "local-backup.service");
    // Wanting the alias switches the unit on.
    EXPECT_FALSE(labelled(items, "local-backup.service")->isDisabled);
    // A linked unit keeps the link's own path as its url.
    EXPECT_EQ(labelled(items, "relay.service")->url, etc + "relay.service");
}

} // namespace
} // namespace ferrow

// systemd's service managers over D-Bus, against fakes of both on private buses.
#include "engine/bus/ServiceBuses.h"
#include "platform/systemd/ServiceManager.h"

#include <gtest/gtest.h>

namespace ferrow::platform::systemd {
namespace {

using testsupport::FakeSystemd;
using Lines = std::vector<std::string>;

class ServiceManagerTest : public ::testing::Test {
protected:
    // In the system manager only the entries given a description and states come back as loaded
    // units; the two-field alias exists only as a unit file.
    ServiceManagerTest() {
        buses.userManager.setUnits(
            {{"/home/al/.config/systemd/user/sync.service", "enabled", "File sync", "active", true},
             {"/usr/lib/systemd/user/pipewire.socket", "enabled", "Sound", "active", true},
             {"/usr/lib/systemd/user/backup.service", "disabled"}});
        buses.systemManager.setUnits(
            {{"/lib/systemd/system/printer.service", "enabled", "Printing service", "active", true},
             {"/lib/systemd/system/scanner.service", "disabled", "Scanner daemon", "failed", true},
             {"/etc/systemd/system/lp.service", "alias"}});
    }

    testsupport::ServiceBuses buses;
};

TEST_F(ServiceManagerTest, EachManagerListsItsOwnUnitsByPattern) {
    // The pattern leaves the socket out of the user list, while the system list of three includes
    // the alias.
    const auto user = unitFiles(Manager::user, {"*.service"});
    ASSERT_TRUE(user.value) << user.error;
    EXPECT_EQ(*user.value,
              (std::vector<UnitFile>{{"/home/al/.config/systemd/user/sync.service", "enabled"},
                                     {"/usr/lib/systemd/user/backup.service", "disabled"}}));
    const auto system = unitFiles(Manager::system, {"*.service"});
    ASSERT_TRUE(system.value) << system.error;
    EXPECT_EQ(system.value->size(), 3u);

    const auto loaded = loadedUnits(Manager::system, {"*.service"});
    ASSERT_TRUE(loaded.value) << loaded.error;
    // The sub-state reads running for the active unit and dead for the failed one.
    EXPECT_EQ(*loaded.value,
              (std::vector<LoadedUnit>{
                  {"printer.service", "Printing service", "loaded", "active", "running"},
                  {"scanner.service", "Scanner daemon", "loaded", "failed", "dead"}}));

    EXPECT_EQ(unitFileState(Manager::system, "scanner.service").value, "disabled");
    const auto unknown = unitFileState(Manager::system, "nothing.service");
    EXPECT_FALSE(unknown.value);
    // An unknown unit gives no value, and the error carries the manager's own message.
    EXPECT_EQ(unknown.error, "Unit file nothing.service does not exist.");

    // Each call reaches only the manager it names, once, logged with its method and argument in
    // the order made.
    EXPECT_EQ(buses.userManager.calls(), Lines{"ListUnitFilesByPatterns *.service"});
    EXPECT_EQ(buses.systemManager.calls(),
              (Lines{"ListUnitFilesByPatterns *.service", "ListUnitsByPatterns *.service",
                     "GetUnitFileState scanner.service", "GetUnitFileState nothing.service"}));
}

TEST_F(ServiceManagerTest, SwitchingChangesTheUnitFileThenReloads) {
    EXPECT_EQ(switchUnitFiles(Manager::system, {"printer.service"}, false), std::nullopt);
    EXPECT_EQ(buses.systemManager.state("printer.service"), "disabled");
    EXPECT_EQ(switchUnitFiles(Manager::user, {"backup.service"}, true), std::nullopt);
    EXPECT_EQ(buses.userManager.state("backup.service"), "enabled");
    // A switch sends the enable or disable call first and Reload after it.
    EXPECT_EQ(buses.systemManager.calls(), (Lines{"DisableUnitFiles printer.service", "Reload"}));
    EXPECT_EQ(buses.userManager.calls(), (Lines{"EnableUnitFiles backup.service", "Reload"}));

    // A unit the manager does not know: its error, and no reload.
    EXPECT_EQ(switchUnitFiles(Manager::user, {"gone.service"}, true),
              "Unit file gone.service does not exist.");
    // The failed enable is the last logged call, showing that no Reload followed it.
    EXPECT_EQ(buses.userManager.calls().back(), "EnableUnitFiles gone.service");

    // A refused reload is the switch's failure too.
    buses.systemManager.failCalls("Reload", "org.freedesktop.DBus.Error.AccessDenied",
                                  "Access denied");
    // The unit file call succeeds, yet the switch returns the refused reload's message. A bare
    // reload reports the same message.
    EXPECT_EQ(switchUnitFiles(Manager::system, {"printer.service"}, true), "Access denied");
    EXPECT_EQ(reload(Manager::system), "Access denied");
}

// No bus at the address, or a bus where no service manager answers: every call says why, none
// blocks past its time-out.
TEST(ServiceManagerWithout, ABusOrAManagerSaysWhy) {
    // Without the fixture's fake buses, a user manager call reports the session bus and a system
    // manager call the system bus.
    const auto noBus = unitFiles(Manager::user, {"*.service"});
    EXPECT_FALSE(noBus.value);
    EXPECT_EQ(noBus.error, "The session bus cannot be reached.");
    EXPECT_EQ(switchUnitFiles(Manager::system, {"printer.service"}, true),
              "The system bus cannot be reached.");

    testsupport::PrivateBus empty;
    Environment environment = *Environment::current();
    // Points the session bus at a live bus where nothing is registered, so the error has to name
    // the systemd1 service that did not answer.
    environment.sessionBusAddress = empty.address().toStdString();
    const ScopedEnvironment scope(std::move(environment));
    const auto noManager = loadedUnits(Manager::user, {"*.service"});
    EXPECT_FALSE(noManager.value);
    EXPECT_NE(noManager.error.find("org.freedesktop.systemd1"), std::string::npos)
        << noManager.error;
}

} // namespace
} // namespace ferrow::platform::systemd

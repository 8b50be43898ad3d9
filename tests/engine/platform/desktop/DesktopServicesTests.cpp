// What the desktop offers the actions that depend on it, with fakes of its services on private
// buses: nothing running, everything running, buses that cannot be reached, and a service manager
// that is not there when it is asked anyway.
#include "platform/desktop/DesktopServices.h"

#include "engine/bus/FakeSystemd.h"
#include "platform/Environment.h"
#include "platform/systemd/ServiceManager.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::FakeSystemd;
using testsupport::PrivateBus;

// The desktop's buses and commands as one case has them.
class Desktop {
public:
    Desktop(bool buses, bool running, bool commands) {
        Environment environment = *Environment::current();
        environment.programFolders = {dir_ / "bin"};
        environment.commands["flatpak"] = dir_ / "bin/flatpak";
        environment.commands["xdg-open"] = dir_ / "bin/xdg-open";
        testsupport::makeDirs(dir_ / "bin");
        if (commands) {
            for (const char* name : {"flatpak", "xdg-open"}) {
                const std::string program = dir_ / ("bin/" + std::string(name));
                testsupport::writeFile(program, "#!/bin/sh\n");
                ::chmod(program.c_str(), 0755);
            }
        }
        if (buses) {
            session_ = std::make_unique<PrivateBus>();
            system_ = std::make_unique<PrivateBus>();
            environment.sessionBusAddress = session_->address().toStdString();
            environment.systemBusAddress = system_->address().toStdString();
            if (running) {
                userManager_ = std::make_unique<FakeSystemd>(session_->address());
                authority_ = std::make_unique<QDBusConnection>(
                    QDBusConnection::connectToBus(system_->address(), QStringLiteral("polkit")));
                EXPECT_TRUE(
                    authority_->registerService(QStringLiteral("org.freedesktop.PolicyKit1")));
                fileManager_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
                    session_->address(), QStringLiteral("file-manager")));
                EXPECT_TRUE(
                    fileManager_->registerService(QStringLiteral("org.freedesktop.FileManager1")));
            }
        } else {
            environment.sessionBusAddress = "unix:path=" + (dir_ / "no-session-bus");
            environment.systemBusAddress = "unix:path=" + (dir_ / "no-system-bus");
        }
        scope_ = std::make_unique<ScopedEnvironment>(std::move(environment));
    }
    ~Desktop() {
        scope_.reset();
        if (authority_) {
            QDBusConnection::disconnectFromBus(QStringLiteral("polkit"));
        }
        if (fileManager_) {
            QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
        }
    }

private:
    testsupport::TempDir dir_;
    std::unique_ptr<PrivateBus> session_;
    std::unique_ptr<PrivateBus> system_;
    std::unique_ptr<FakeSystemd> userManager_;
    std::unique_ptr<QDBusConnection> authority_;
    std::unique_ptr<QDBusConnection> fileManager_;
    std::unique_ptr<ScopedEnvironment> scope_;
};

TEST(DesktopServicesTest, EachServiceIsMissingOnlyWhenItsBusOrFolderSaysSo) {
    struct Case {
        const char* what;
        bool buses;
        bool running;
        bool commands;
        DesktopServices expected;
    };
    const Case cases[] = {
        {"nothing runs or is installed",
         true,
         false,
         false,
         {serviceReason::authority, serviceReason::userServices, serviceReason::flatpak,
          serviceReason::opener, serviceReason::fileManager}},
        {"everything runs and is installed", true, true, true, {}},
        // A running file manager shows files in their folders without the opener.
        {"the services run, no command is installed",
         true,
         true,
         false,
         {std::nullopt, std::nullopt, serviceReason::flatpak, serviceReason::opener, std::nullopt}},
        // Buses that cannot be reached tell nothing: the actions run and say what went wrong.
        {"no buses", false, false, true, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Desktop desktop(each.buses, each.running, each.commands);
        EXPECT_EQ(desktopServices(), each.expected);
        EXPECT_EQ(desktopServices(), each.expected) << "asked again, the same answer";
    }
}

// Asked anyway, a user manager that is not running fails with a sentence saying what did not
// happen and what to do, the bus's own words behind it.
TEST(DesktopServicesTest, ASwitchWithoutTheUsersManagerSaysWhatToDo) {
    const Desktop desktop(true, false, true);
    const auto failure = systemd::switchUnitFiles(systemd::Manager::user, {"sync.service"}, false);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->starts_with("Nothing was changed: your session's service manager "
                                     "(systemd --user) is not running."))
        << *failure;
    EXPECT_NE(failure->find("\nDetails: "), std::string::npos) << *failure;
    EXPECT_EQ(failure->find("Details: \n"), std::string::npos) << *failure;
}

} // namespace
} // namespace ferrow::platform

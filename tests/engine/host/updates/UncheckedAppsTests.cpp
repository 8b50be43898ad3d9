// An update check that could not ask an application's source says so, with a reason its user
// understands, and never counts the application as up to date.
#include "host/updates/NetworkRoute.h"
#include "host/updates/UpdateChecker.h"

#include "LocalHttpServer.h"
#include "engine/host/linux/FakeCommands.h"
#include "platform/Environment.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ferrow {
namespace {

using testsupport::FakeCommands;
using testsupport::LocalHttpServer;
using testsupport::TempDir;
using testsupport::writeFile;

// Header row of the IPv4 table; every case that has IPv4 rows puts it first.
const std::string ipv4Heading =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A row on eth0 whose destination and mask columns are all zeros. The "default route down" case
// below differs from it in the flags column.
const std::string ipv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// The row that the "local network only" case expects not to count as a way out.
const std::string ipv4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// 32 hex zeros make one full address field in the ipv6_route format.
const std::string zeros = std::string(32, '0');
// The kernel's unreachable default route on the loopback interface, present on every machine.
const std::string ipv6Unreachable =
    zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n";
// A default route on eth0 with a gateway. The "IPv6 default route" case expects it to count even
// when the IPv4 table has no default row.
const std::string ipv6Default = zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 " +
                                "00000400 00000005 00000000 00000003     eth0\n";

// A stand-in for /proc with the given routing tables.
class ProcRoot {
public:
    // Writes both tables under net/ in a temporary directory, which lasts as long as this object,
    // so path() is only valid while it lives.
    ProcRoot(const std::string& ipv4, const std::string& ipv6) {
        writeFile(dir_ / "net/route", ipv4);
        writeFile(dir_ / "net/ipv6_route", ipv6);
    }
    std::string path() const { return dir_.path(); }
    // This machine online (a default route) or offline (none).
    static ProcRoot online() { return {ipv4Heading + ipv4Default + ipv4Local, ipv6Unreachable}; }
    // Offline keeps the local row and the loopback IPv6 route, so only the missing IPv4 default
    // row changes the verdict.
    static ProcRoot offline() { return {ipv4Heading + ipv4Local, ipv6Unreachable}; }

private:
    TempDir dir_;
};

platform::Environment with(const std::string& procRoot,
                           const std::optional<std::string>& flatpak = std::nullopt) {
    // Starts from the current environment, so only procRoot and, when given, the flatpak command
    // path differ.
    platform::Environment environment = *platform::Environment::current();
    environment.procRoot = procRoot;
    if (flatpak) {
        // The "flatpak missing" case points this at a path that does not exist.
        environment.commands["flatpak"] = *flatpak;
    }
    return environment;
}

TEST(NetworkRoute, ADefaultRouteThatIsUpAndNotOnTheLoopbackOneIsAWayOut) {
    const struct {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool out;
    } cases[] = {
        {"IPv4 default route", ipv4Heading + ipv4Default, ipv6Unreachable, true},
        {"IPv6 default route", ipv4Heading + ipv4Local, ipv6Unreachable + ipv6Default, true},
        {"local network only", ipv4Heading + ipv4Local, ipv6Unreachable, false},
        {"default route down", ipv4Heading + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n",
         "", false},
        {"default route on the loopback",
         ipv4Heading + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", "", false},
        {"nothing readable", "", "", false},
    };
    for (const auto& c : cases) {
        const ProcRoot proc(c.ipv4, c.ipv6);
        // The case name labels failures, since one test runs every case.
        EXPECT_EQ(updates::hasDefaultRoute(proc.path()), c.out) << c.name;
    }
    // A proc root that does not exist reads as no way out.
    EXPECT_FALSE(updates::hasDefaultRoute("/nonexistent"));
}

// A pipe in a table's place is read as no table, at once: the IPv6 table still counts.
TEST(NetworkRoute, APipeInPlaceOfARoutingTableNeverBlocks) {
    const TempDir proc;
    writeFile(proc / "net/ipv6_route", ipv6Unreachable + ipv6Default);
    const testsupport::NamedPipe pipe(proc / "net/route");
    bool out = false;
    // The call runs inside returnsInTime with a 20-second limit, so a read that blocked on the
    // pipe fails the test instead of hanging it.
    EXPECT_TRUE(testsupport::returnsInTime([&] { out = updates::hasDefaultRoute(proc.path()); },
                                           {pipe}, std::chrono::seconds(20)));
    // True only through the IPv6 default route, which shows that the unreadable IPv4 table did not
    // stop the check.
    EXPECT_TRUE(out);
}

// Every app gets version 1.0, and a bundle ID and path derived from its name.
InstalledApp feedApp(const std::string& name, const std::string& feed) {
    InstalledApp app;
    app.name = name;
    app.url = "/opt/" + name;
    app.bundleID = "org.example." + name;
    app.version = "1.0";
    app.feedURL = feed;
    return app;
}

InstalledApp flatpakApp(const std::string& name, bool system) {
    InstalledApp app;
    app.name = name;
    app.url = "/var/lib/flatpak/app/org.example." + name;
    app.bundleID = "org.example." + name;
    app.version = "1.0";
    app.origin = system ? InstalledApp::Origin::flatpakSystem : InstalledApp::Origin::flatpakUser;
    return app;
}

// Flattens each unchecked entry to "name: reason", so a whole result compares as one vector in the
// order the checker lists it.
std::vector<std::string> reasons(const UpdateCheckResult& result) {
    std::vector<std::string> out;
    for (const UncheckedApp& unchecked : result.unchecked) {
        out.push_back(unchecked.app.name + ": " + unchecked.reason);
    }
    return out;
}

TEST(UncheckedApps, AFeedThatGaveNothingIsNotCheckedAndSaysWhy) {
    LocalHttpServer server;
    server.route("/feed.xml", LocalHttpServer::ok("<rss><channel></channel></rss>"));
    // The expected reasons show this redirect to a file: address is not followed: the feed counts
    // as not answering.
    server.route("/gone.xml", LocalHttpServer::redirect(302, "file:///etc/hostname"));
    const std::vector<InstalledApp> apps{feedApp("Answers", server.url("/feed.xml")),
                                         feedApp("Silent", server.url("/gone.xml"))};
    const struct {
        const char* name;
        ProcRoot proc;
        std::string reason;
    } cases[] = {
        {"online", ProcRoot::online(), "Silent: its update feed did not answer"},
        {"offline", ProcRoot::offline(), "Silent: no network connection"},
    };
    for (const auto& c : cases) {
        // Installs this case's proc root for one iteration only; the server and apps stay the
        // same.
        const platform::ScopedEnvironment scope(with(c.proc.path()));
        const UpdateCheckResult result = UpdateChecker::check(apps);
        EXPECT_TRUE(result.updates.empty()) << c.name;
        // With a default route the feed itself is blamed; without one, the missing connection is.
        EXPECT_EQ(reasons(result), std::vector<std::string>{c.reason}) << c.name;
        EXPECT_EQ(result.checked, 1u) << c.name; // the feed that answered, with nothing newer
    }
}

TEST(UncheckedApps, AFlatpakListingThatFailedLeavesItsInstallationsAppsNotChecked) {
    FakeCommands commands({"flatpak"});
    // Notes at 2.0 is newer than the 1.0 every flatpakApp has; it is the one update the first two
    // cases expect.
    commands.answer("flatpak", "remote-ls * --user", "org.example.Notes\t2.0\tabc\n");
    // The listing fails with exit status 1. The expected reasons keep only the text after "error:
    // ", without the blank line before it or the line after it.
    commands.answer("flatpak", "remote-ls * --system", "", 1,
                    "\nerror: Unable to load summary from remote flathub: Could not resolve "
                    "hostname\nsecond line\n");
    const std::vector<InstalledApp> apps{flatpakApp("Notes", false), flatpakApp("Paint", true),
                                         flatpakApp("Draw", true)};
    const struct {
        const char* name;
        ProcRoot proc;
        std::optional<std::string> flatpak; // the command's path, when not the fake
        std::vector<std::string> reasons;
        std::size_t updates;
    } cases[] = {
        {"online",
         ProcRoot::online(),
         std::nullopt,
         {"Draw: Unable to load summary from remote flathub: Could not resolve hostname",
          "Paint: Unable to load summary from remote flathub: Could not resolve hostname"},
         1},
        {"offline",
         ProcRoot::offline(),
         std::nullopt,
         {"Draw: no network connection", "Paint: no network connection"},
         1},
        {"flatpak missing",
         ProcRoot::online(),
         "/nonexistent/bin/flatpak",
         {"Draw: flatpak is not installed", "Notes: flatpak is not installed",
          "Paint: flatpak is not installed"},
         0},
    };
    for (const auto& c : cases) {
        const platform::ScopedEnvironment scope(with(c.proc.path(), c.flatpak));
        const UpdateCheckResult result = UpdateChecker::check(apps);
        // Expected reasons are in name order (Draw, Notes, Paint), not in the input order Notes,
        // Paint, Draw.
        EXPECT_EQ(reasons(result), c.reasons) << c.name;
        EXPECT_EQ(result.updates.size(), c.updates) << c.name;
        // Each app without a reason counts as checked: 3 − 2 = 1 in the first two cases, and 3 − 3
        // = 0 when flatpak is missing.
        EXPECT_EQ(result.checked, apps.size() - c.reasons.size()) << c.name;
    }
}

} // namespace
} // namespace ferrow

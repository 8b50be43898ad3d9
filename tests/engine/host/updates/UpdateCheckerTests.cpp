/*
 * Tests UpdateChecker against LocalHttpServer: version ordering, whole checks over mixed apps, the
 * concurrency limit, store lookups, lookup addresses, feed links and redirects, and stopping. The
 * UpdateCheckerTest fixture builds the server first, then installs an environment whose
 * updateLookupURL is that server's bare address, so store lookups in TEST_F bodies reach it. Gated
 * routes make concurrency visible: their answers come only when enough requests are in flight
 * together. Hanging routes end only by time-out or stop, so elapsed time shows whether the checker
 * waited too long.
 */
#include "host/updates/UpdateChecker.h"

#include "LocalHttpServer.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

namespace ferrow {
namespace {

using testsupport::LocalHttpServer;
using Server = LocalHttpServer;
using Response = LocalHttpServer::Response;
using Clock = std::chrono::steady_clock;

// The single item carries the given shortVersionString but a sparkle:version of 999. Expected
// updates naming the short string therefore show which attribute the checker reports.
std::string appcast(const std::string& version, const std::string& link) {
    return "<?xml version=\"1.0\"?>\n<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-"
           "namespaces/sparkle\"><channel><item><title>" +
           version + "</title><enclosure url=\"" + link + "\" sparkle:shortVersionString=\"" +
           version + "\" sparkle:version=\"999\"/></item></channel></rss>";
}

// The bundle ID is "com.example.<name>", which lookup route targets below must spell exactly.
InstalledApp app(std::string name, std::string version, std::optional<std::string> feed = {},
                 bool appStore = false) {
    InstalledApp app;
    app.name = std::move(name);
    app.url = "/Applications/" + app.name + ".app";
    app.bundleID = "com.example." + app.name;
    app.version = std::move(version);
    app.isAppStore = appStore;
    app.feedURL = std::move(feed);
    return app;
}

std::size_t countOf(const std::vector<std::string>& requests, const std::string& target) {
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), target));
}

// A server on 127.0.0.1 that the environment names as the lookup service.
class UpdateCheckerTest : public ::testing::Test {
protected:
    // server is declared before scope, so it exists when this initialiser asks for its URL. An
    // empty path yields scheme, host and port only.
    UpdateCheckerTest() : scope(withLookup(server.url(""))) {}

    static platform::Environment withLookup(const std::string& address) {
        platform::Environment environment = *platform::Environment::current();
        environment.updateLookupURL = address;
        return environment;
    }

    LocalHttpServer server;
    platform::ScopedEnvironment scope;
};

TEST(UpdateCheckerVersionTest, IsNewer) {
    struct Case {
        std::string version, installed;
        bool newer;
    };
    // Per these cases: numeric parts compare as numbers (10 > 9), and a missing trailing part
    // ranks lower (1.0.0 > 1.0). Leading blanks are ignored, and text from the first space on is
    // dropped, so "1.2.0 (45)" equals "1.2.0"; a tab does not split. Suffixes such as b3, -rc1,
    // -beta.2, a1 or dev5, in any letter case, rank below their release and order by stage, then
    // by number. "a" with no number after it, "-1" or "build5" rank above the release.
    const std::vector<Case> cases{
        {"2.10", "2.9", true},
        {"2.9", "2.10", false},
        {"1.2.0", "1.2.0 (45)", false},
        {"1.2.1", "1.2.0 (45)", true},
        {"1.0.0", "1.0", true},
        {"1.0", "1.0.0", false},
        {"  3.1", "3.1", false},
        {"  3.1", "3.0", true},
        {"\t3.1 beta 2", "3.1", false},
        {"3.1\tbeta", "3.1", true}, // a tab does not split
        {"   ", "", true},          // all blanks: used unchanged
        {"", "", false},
        {"1.0", "", true},
        {"10", "9", true},
        // A pre-release comes before the release it leads to, and after the one before.
        {"1.0b3", "1.0", false},
        {"1.0", "1.0b3", true},
        {"3.1.0-rc1", "3.1.0", false},
        {"3.1.0", "3.1.0-rc1", true},
        {"2.0-beta.2", "2.0", false},
        {"2.0 beta", "2.0", false},
        {"1.0b3", "0.9", true},
        {"1.0b3", "1.0.1", false},
        {"1.0.1b1", "1.0", true},
        // Between pre-releases of one release: the stage, then its number.
        {"1.0b3", "1.0b2", true},
        {"1.0b10", "1.0b9", true},
        {"1.0rc1", "1.0b9", true},
        {"1.0-beta1", "1.0-alpha3", true},
        {"1.0a1", "1.0dev5", true},
        {"1.0-RC2", "1.0-rc1", true},
        // Suffixes that name no pre-release keep the plain order.
        {"1.1.1a", "1.1.1", true},
        {"1.2-1", "1.2", true},
        {"1.0build5", "1.0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateChecker::isNewer(c.version, c.installed), c.newer)
            << "'" << c.version << "' vs '" << c.installed << "'";
    }
}

// The whole check against the local server: a lookup answer, a newer feed, a feed of the same
// version, a feed that never answers and a feed that redirects to a file: address. The lookup
// and the two feeds that answer are held until all three requests wait together, so their
// answers arrive only when the checks run at the same time.
TEST_F(UpdateCheckerTest, ChecksStoreAndFeedsConcurrently) {
    // Written only to give the redirect a real file to point at. Following it would offer 9.0,
    // which the expected updates rule out.
    testsupport::TempDir files;
    testsupport::writeFile(files / "feed.xml", appcast("9.0", "https://example.com/9.zip"));

    server.route("/lookup?bundleId=com.example.alpha&entity=macSoftware",
                 Server::gated(Server::ok(
                     R"json({"resultCount":1,"results":[{"version":"1.5","trackViewUrl":)json"
                     R"json("https://apps.example.com/app/alpha/id42?mt=12"}]})json")));
    server.route("/newer.xml",
                 Server::gated(Server::ok(appcast("2.0", server.url("/Zeta-2.0.zip")))));
    server.route("/same.xml",
                 Server::gated(Server::ok(appcast("2.0", server.url("/Same-2.0.zip")))));
    server.route("/hang.xml", Server::hanging());
    server.route("/redirect.xml", Server::redirect(302, "file://" + files / "feed.xml"));
    // Three gated routes are each hit once (the lookup, /newer.xml for Zeta, /same.xml for Same),
    // so all three must be in flight together before any is answered.
    server.setGate(3);

    InstalledApp apple = app("Safari", "1.0", std::nullopt, true);
    apple.isApple = true;
    apple.bundleID = "com.apple.Safari";
    const std::vector<InstalledApp> apps{
        app("Zeta", "1.0", server.url("/newer.xml")),
        app("Same", "2.0 (45)", server.url("/same.xml")),
        apple,
        app("Plain", "1.0"),
        app("Hang", "1.0", server.url("/hang.xml")),
        app("alpha", "1.0", server.url("/newer.xml"), true),
        app("Redirect", "1.0", server.url("/redirect.xml")),
    };

    UpdateChecker::Limits limits;
    // Two-second time-outs bound the hanging feed, so the whole check should end well inside the
    // 10-second limit asserted below.
    limits.feedTimeout = 2;
    limits.lookupTimeout = 2;
    std::vector<ScanProgress> reports;
    const auto started = Clock::now();
    // Arguments are the apps, a progress callback, a default stop token and the limits.
    const auto updates =
        UpdateChecker::check(
            apps, [&](const ScanProgress& progress) { reports.push_back(progress); }, {}, limits)
            .updates;
    const auto elapsed = Clock::now() - started;

    ASSERT_EQ(updates.size(), 2u);
    // Zeta (index 0) is updated from its feed as "Developer". alpha (index 5) is updated from the
    // store, with its https link rewritten to the macappstore scheme.
    EXPECT_EQ(updates[0], (AppUpdate{apps[0], "2.0", "Developer", server.url("/Zeta-2.0.zip")}));
    EXPECT_EQ(updates[1], (AppUpdate{apps[5], "1.5", "App Store",
                                     "macappstore://apps.example.com/app/alpha/id42?mt=12"}));

    // Seven apps give five reports, because the Apple app and the one with neither feed nor store
    // are not counted. So messages run "Checking 1 of 5" to "5 of 5", with fractions 0.2 to 1.0.
    ASSERT_EQ(reports.size(), 5u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].message, "Checking " + std::to_string(i + 1) + " of 5");
        EXPECT_DOUBLE_EQ(reports[i].fraction.value_or(-1), static_cast<double>(i + 1) / 5);
    }

    // The store application is looked up only; the Apple one and the one without a source are
    // not checked; the redirect to a file was not followed.
    const auto requests = server.requests();
    EXPECT_EQ(countOf(requests, "/newer.xml"), 1u);
    EXPECT_EQ(countOf(requests, "/lookup?bundleId=com.example.alpha&entity=macSoftware"), 1u);
    // The five are newer, same, hang, the lookup and redirect. None are for the redirect's file
    // target or the Apple app.
    EXPECT_EQ(requests.size(), 5u);
    // The feed that never answers ends the check at its time-out, not later.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST_F(UpdateCheckerTest, ChecksRunNoMoreThanTheLimitAtOnce) {
    // Two feeds held until both wait together: one check at a time never gets either answer.
    server.route("/one.xml", Server::gated(Server::ok(appcast("2.0", server.url("/1.zip")))));
    server.route("/two.xml", Server::gated(Server::ok(appcast("2.0", server.url("/2.zip")))));
    server.setGate(2);
    const std::vector<InstalledApp> apps{app("One", "1.0", server.url("/one.xml")),
                                         app("Two", "1.0", server.url("/two.xml"))};
    UpdateChecker::Limits limits;
    // A half-second time-out makes the one-at-a-time run give up on the first gated feed quickly.
    limits.feedTimeout = 0.5;
    limits.concurrency = 1;
    // At most one update: the abandoned first request stays in the server's gated list, so the
    // second arrival reaches the gate and may still be answered.
    EXPECT_LE(UpdateChecker::check(apps, {}, {}, limits).updates.size(), 1u);
    limits.concurrency = 2;
    // With two at once, both requests wait together, reach the gate, and both feeds answer.
    EXPECT_EQ(UpdateChecker::check(apps, {}, {}, limits).updates.size(), 2u);
}

TEST_F(UpdateCheckerTest, StoreLookupAnswers) {
    struct Case {
        std::string name;
        Response response;
        std::string installed;
        std::optional<AppUpdate> expected; // the app is filled in below
    };
    // The app is left empty here and filled in per case below, because each case needs its own
    // bundle ID.
    const auto update = [](std::string version, std::optional<std::string> link) {
        return AppUpdate{{}, std::move(version), "App Store", std::move(link)};
    };
    const std::vector<Case> cases{
        {"empty results", Server::ok(R"json({"results":[]})json"), "1.0", std::nullopt},
        {"no link", Server::ok(R"json({"results":[{"version":"2.0"}]})json"), "1.0",
         update("2.0", {})},
        {"null link", Server::ok(R"json({"results":[{"version":"2.0","trackViewUrl":null}]})json"),
         "1.0", update("2.0", {})},
        {"every https:// is replaced",
         Server::ok(
             R"json({"results":[{"version":"2.0","trackViewUrl":"https://s.example.com/a?u=https://x"}]})json"),
         "1.0", update("2.0", "macappstore://s.example.com/a?u=macappstore://x")},
        {"an http link stays as it is",
         Server::ok(
             R"json({"results":[{"version":"2.0","trackViewUrl":"http://s.example.com/a"}]})json"),
         "1.0", update("2.0", "http://s.example.com/a")},
        {"a link of another scheme is not handed back",
         Server::ok(
             R"json({"results":[{"version":"2.0","trackViewUrl":"file:///etc/passwd"}]})json"),
         "1.0", update("2.0", {})},
        {"version kept as published",
         Server::ok(R"json({"results":[{"version":"  3.1 (7)"}]})json"), "3.0",
         update("  3.1 (7)", {})},
        {"same version", Server::ok(R"json({"results":[{"version":"1.0"}]})json"), "1.0",
         std::nullopt},
        {"first result counts",
         Server::ok(R"json({"results":[{"version":"1.0"},{"version":"5.0"}]})json"), "1.0",
         std::nullopt},
        {"a later result without a version spoils the answer",
         Server::ok(
             R"json({"results":[{"version":"2.0"},{"trackViewUrl":"https://x.example.com"}]})json"),
         "1.0", std::nullopt},
        {"a version that is no text", Server::ok(R"json({"results":[{"version":2}]})json"), "1.0",
         std::nullopt},
        {"a link that is no text",
         Server::ok(R"json({"results":[{"version":"2.0","trackViewUrl":7}]})json"), "1.0",
         std::nullopt},
        {"no results key", Server::ok(R"json({"resultCount":0})json"), "1.0", std::nullopt},
        {"not JSON", Server::ok("<html>busy</html>"), "1.0", std::nullopt},
        {"the status is not examined",
         Server::answer(503, R"json({"results":[{"version":"2.0"}]})json"), "1.0",
         update("2.0", {})},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A distinct name per case gives a distinct bundle ID and exact route, so one case's
        // answer cannot serve another.
        InstalledApp store = app("Store" + std::to_string(i), c.installed, std::nullopt, true);
        server.route("/lookup?bundleId=" + store.bundleID + "&entity=macSoftware", c.response);
        std::optional<AppUpdate> expected = c.expected;
        if (expected) {
            expected->app = store;
        }
        EXPECT_EQ(UpdateChecker::appStore(store), expected);
    }
}

TEST_F(UpdateCheckerTest, LookupAddressEncodesTheIdentifier) {
    InstalledApp store = app("Odd", "1.0", std::nullopt, true);
    // &, =, space and # would otherwise split or end the query; the expected target shows them
    // percent-encoded.
    store.bundleID = "com.example.a&b=c d#e";
    // Routed by path alone, so whatever encoded query arrives is answered, and the exact target is
    // then read from requests().
    server.route("/lookup", Server::ok(R"json({"results":[{"version":"2.0"}]})json"));
    EXPECT_TRUE(UpdateChecker::appStore(store));
    EXPECT_EQ(server.requests().back(),
              "/lookup?bundleId=com.example.a%26b%3Dc%20d%23e&entity=macSoftware");

    // Only the scheme, host and port of the setting count.
    const platform::ScopedEnvironment other(withLookup(server.url("/api/v2?x=1#top")));
    // Path, query and fragment of the setting are dropped; only scheme, host and port go into the
    // address.
    EXPECT_EQ(UpdateChecker::lookupAddress("com.example.x"),
              server.url("/lookup?bundleId=com.example.x&entity=macSoftware"));
}

TEST_F(UpdateCheckerTest, NoLookupServiceFindsNothing) {
    server.route("/lookup", Server::ok(R"json({"results":[{"version":"2.0"}]})json"));
    const InstalledApp store = app("Store", "1.0", server.url("/newer.xml"), true);
    // An empty, file:, ftp: or unparseable setting each means no lookup service.
    for (const std::string setting : {"", "file:///tmp/lookup", "ftp://127.0.0.1/", "not a url"}) {
        const platform::ScopedEnvironment none(withLookup(setting));
        EXPECT_EQ(UpdateChecker::lookupAddress(store.bundleID), std::nullopt) << setting;
        // The store app is only looked up, never read through its feed. With no service there is
        // no request at all, as the final check shows.
        EXPECT_TRUE(UpdateChecker::check({store}).updates.empty()) << setting;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateCheckerTest, FeedsAndTheirLinks) {
    testsupport::TempDir files;
    testsupport::writeFile(files / "feed.xml", appcast("9.0", "https://example.com/9.zip"));
    server.route("/file-link.xml", Server::ok(appcast("2.0", "file:///etc/passwd")));
    server.route("/relative-link.xml", Server::ok(appcast("2.0", "download/2.0.zip")));
    server.route("/moved.xml", Server::redirect(301, "/target.xml"));
    server.route("/target.xml", Server::ok(appcast("2.0", "https://example.com/2.zip")));
    server.route("/loop.xml", Server::redirect(302, "/loop.xml"));
    // The padding pushes the body past the 4 KiB maximumBytes set below, even though the feed
    // itself would parse.
    server.route("/big.xml", Server::ok(appcast("2.0", "https://example.com/2.zip") +
                                        std::string(8 * 1024, ' ')));
    server.route("/missing.xml", Server::answer(404, appcast("2.0", "https://example.com/2.zip")));
    server.route("/empty.xml", Server::ok(""));

    struct Case {
        std::string feed;
        std::optional<std::optional<std::string>> link; // nothing: no update
    };
    // A file: or relative link in an answered feed still gives an update, but without a link. A
    // 301 to a relative Location is followed, and a 404 body is still parsed. A redirect loop, an
    // oversized or empty body, and file:, ftp: or relative feed addresses give no update.
    const std::vector<Case> cases{
        {server.url("/file-link.xml"), std::optional<std::string>()},
        {server.url("/relative-link.xml"), std::optional<std::string>()},
        {server.url("/moved.xml"), std::optional<std::string>("https://example.com/2.zip")},
        {server.url("/missing.xml"), std::optional<std::string>("https://example.com/2.zip")},
        {server.url("/loop.xml"), std::nullopt},
        {server.url("/big.xml"), std::nullopt},
        {server.url("/empty.xml"), std::nullopt},
        {"file://" + files / "feed.xml", std::nullopt},
        {"ftp://127.0.0.1/feed.xml", std::nullopt},
        {"feed.xml", std::nullopt},
    };
    UpdateChecker::Limits limits;
    limits.maximumBytes = 4 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        const InstalledApp installed = app("App", "1.0", c.feed);
        // sparkle is called directly, with the feed URL passed apart from the app.
        const auto update = UpdateChecker::sparkle(installed, c.feed, limits);
        if (!c.link) {
            EXPECT_EQ(update, std::nullopt);
            continue;
        }
        EXPECT_EQ(update, (AppUpdate{installed, "2.0", "Developer", *c.link}));
    }
}

TEST_F(UpdateCheckerTest, StopEndsTransfersUnderWay) {
    server.route("/hang.xml", Server::hanging());
    const std::vector<InstalledApp> apps{app("One", "1.0", server.url("/hang.xml")),
                                         app("Two", "1.0", server.url("/hang.xml"))};
    std::stop_source stop;
    // The check runs on another thread, so this one can stop it while both requests hang.
    auto running = std::async(std::launch::async,
                              [&] { return UpdateChecker::check(apps, {}, stop.get_token()); });
    // Wait until both requests are in flight, then stop.
    for (int i = 0; i < 500 && server.requests().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto started = Clock::now();
    stop.request_stop();
    EXPECT_TRUE(running.get().updates.empty());
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10)); // far below the 15 s time-out
}

} // namespace

// Readable failure messages.
void PrintTo(const AppUpdate& update, std::ostream* out) {
    *out << "{" << update.app.name << ", " << update.latestVersion << ", " << update.source << ", "
         << update.link.value_or("(no link)") << "}";
}

} // namespace ferrow

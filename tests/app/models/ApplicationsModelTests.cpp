// The Applications model's inventory: filters, search, sorting, the scan and its leftovers step.
#include "models/modules/ApplicationsModel.h"
#include "models/modules/ApplicationsSorting.h"

#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using namespace testsupport;
using Filter = ApplicationsModel::Filter;
using std::chrono::hours;
using std::chrono::system_clock;

// Names of the apps in their given order, for comparing listings as plain strings.
std::vector<std::string> names(const std::vector<ferrow::InstalledApp>& apps) {
    std::vector<std::string> result;
    for (const auto& app : apps) {
        result.push_back(app.name);
    }
    return result;
}

class ApplicationsModelTest : public ApplicationsTest {
protected:
    // Plants one listing with an empty leftovers result, then runs a full scan, so every test
    // starts from a finished scan of exactly these apps.
    void plant(std::vector<ferrow::InstalledApp> listing) {
        engine->plantedScans.push_back(std::move(listing));
        engine->plantedOrphans = std::vector<ferrow::Leftover>{};
        ASSERT_TRUE(waitFor(model().scan()));
    }
};

TEST_F(ApplicationsModelTest, FiltersFollowSizeUseAndOrigin) {
    const auto now = system_clock::now();
    // old is 400 days ago and recent is one day ago.
    const auto old = now - hours(24 * 400);
    const auto recent = now - hours(24);
    using Origin = ferrow::InstalledApp::Origin;
    const auto from = [](ferrow::InstalledApp app, Origin origin) {
        app.origin = origin;
        return app;
    };
    // Edge is exactly 500'000'000 bytes and is not large, while Big, one byte more, is. Store,
    // System and Apple Store keep the origin plantedApp gives them and match none of the origin
    // filters.
    plant({
        from(plantedApp("Big", "com.example.big", 500'000'001, recent), Origin::appImage),
        from(plantedApp("Edge", "com.example.edge", 500'000'000, recent), Origin::flatpakUser),
        from(plantedApp("Never", "com.example.never"), Origin::flatpakSystem),
        from(plantedApp("Old", "com.example.old", 10, old), Origin::package),
        plantedApp("Store", "com.example.store", 10, old, true),
        plantedApp("System", "com.apple.system", 10, old),
        plantedApp("Apple Store", "com.apple.storeapp", 10, old, true),
    });
    struct Case {
        Filter filter;
        std::vector<std::string> expected;
    };
    // The Flatpak filter takes both the user and the system origin. System is left out of Unused
    // even though it was last used 400 days ago.
    const std::vector<Case> cases{
        {Filter::all, {"Big", "Edge", "Never", "Old", "Store", "System", "Apple Store"}},
        {Filter::unused, {"Never", "Old", "Store", "Apple Store"}},
        {Filter::large, {"Big"}},
        {Filter::appImage, {"Big"}},
        {Filter::flatpak, {"Edge", "Never"}},
        {Filter::package, {"Old"}},
    };
    for (const auto& c : cases) {
        model().inventory().setFilter(c.filter);
        EXPECT_EQ(names(model().inventory().visibleApps()), c.expected)
            << ApplicationsModel::label(c.filter).toStdString();
    }
    EXPECT_EQ(names(model().unusedApps()),
              (std::vector<std::string>{"Never", "Old", "Store", "Apple Store"}));

    // With no days at all, everything used before now is unused; a stored day count far
    // beyond the clock's range neither overflows nor hides the never-opened application.
    fixture.prefs->set(QStringLiteral("unusedAppDays"), 0);
    EXPECT_EQ(names(model().unusedApps()),
              (std::vector<std::string>{"Big", "Edge", "Never", "Old", "Store", "Apple Store"}));
    // With 2'000'000'000 days, the cutoff lies before every date, so only the never-opened app is
    // left.
    fixture.prefs->set(QStringLiteral("unusedAppDays"), 2'000'000'000);
    EXPECT_EQ(names(model().unusedApps()), (std::vector<std::string>{"Never"}));
}

TEST_F(ApplicationsModelTest, SearchMatchesNameOrIdentifierIgnoringCaseUntrimmed) {
    plant({plantedApp("Photo Editor", "org.pixels.editor"), plantedApp("Notes", "com.example.n"),
           plantedApp("Editorial", "com.example.e")});
    struct Case {
        QString search;
        std::vector<std::string> expected;
    };
    // Matching is case-insensitive on the name or the identifier, with the text used as typed.
    // "editor " fails because no name has a blank after "editor", while " " matches the blank
    // inside "Photo Editor".
    const std::vector<Case> cases{
        {"", {"Photo Editor", "Notes", "Editorial"}},
        {"EDITOR", {"Photo Editor", "Editorial"}},
        {"org.PIXELS", {"Photo Editor"}},
        {"editor ", {}}, // the blank is part of the text
        {"photo ", {"Photo Editor"}},
        {" ", {"Photo Editor"}},
    };
    for (const auto& c : cases) {
        model().inventory().setSearch(c.search);
        EXPECT_EQ(names(model().inventory().visibleApps()), c.expected) << c.search.toStdString();
    }
    // Search and filter both apply: "e" matches names, but none of the matching apps is large.
    model().inventory().setSearch(QStringLiteral("e"));
    model().inventory().setFilter(Filter::large);
    EXPECT_TRUE(model().inventory().visibleApps().empty());
}

TEST(ApplicationsSorting, NamesAsPeopleReadThemSizesByBytes) {
    std::vector<ferrow::InstalledApp> apps{
        plantedApp("app10", "a.b.c", 30), plantedApp("Zebra", "a.b.d", 10),
        plantedApp("App2", "a.b.e", 20), plantedApp("apple", "a.b.f", 10),
        plantedApp("\u00C9clair", "a.b.g", 40)};
    // In the name sort, case is set aside, digits compare as numbers (App2 before app10), and É
    // sorts with E.
    sortApps(apps, AppSortKey::name, true);
    // Letter case set aside, numbers by value, an accented letter among its plain one.
    EXPECT_EQ(names(apps),
              (std::vector<std::string>{"App2", "app10", "apple", "\u00C9clair", "Zebra"}));
    sortApps(apps, AppSortKey::name, false);
    EXPECT_EQ(names(apps),
              (std::vector<std::string>{"Zebra", "\u00C9clair", "apple", "app10", "App2"}));
    sortApps(apps, AppSortKey::size, false);
    EXPECT_EQ(names(apps).front(), "\u00C9clair");
    // The ascending size sort is stable. Zebra and apple, both 10 bytes, keep the order the
    // descending sort left them in: Éclair 40, app10 30, App2 20, Zebra 10, apple 10.
    sortApps(apps, AppSortKey::size, true);
    // Equal sizes keep their order.
    EXPECT_EQ(names(apps),
              (std::vector<std::string>{"Zebra", "apple", "App2", "app10", "\u00C9clair"}));
    // Unlike the name sort, which put apple before Zebra, plainCompare puts "Z" before "a", as
    // code points do. It still treats E followed by a combining acute as equal to the precomposed
    // É.
    EXPECT_LT(plainCompare("Z", "a"), 0);
    EXPECT_EQ(plainCompare("E\u0301", "\u00C9"), 0);
}

TEST_F(ApplicationsModelTest, ScanListsEveryOriginAndLeftoversOfRemovedApps) {
    // apps.bundle and apps.libraryFile create real bundles and library files, so this scan runs
    // the engine's own listing and leftover search rather than planted results.
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Ledger", "com.example.ledger", 8192, true);
    apps.bundle("Calendar", "com.apple.calendar");
    apps.libraryFile("Caches/com.gone.tool/cache.db", 20000);
    apps.libraryFile("Preferences/com.gone.tool.plist", 4096);
    // A cache under an installed app's identifier is not a leftover, so com.example.editor forms
    // no group.
    apps.libraryFile("Caches/com.example.editor/cache.db", 4096); // installed: not a leftover

    std::vector<QString> messages;
    // Gathers each progress message as the phase changes, to check which steps the scan went
    // through.
    QObject::connect(&model().inventory(), &ApplicationsInventory::phaseChanged, [&] {
        if (const auto progress = model().phase().progress()) {
            messages.push_back(QString::fromStdString(progress->message));
        }
    });
    ASSERT_TRUE(waitFor(model().scan()));
    EXPECT_TRUE(model().phase().isDone());
    // The listing comes back sorted by name, which the index checks below rely on.
    EXPECT_EQ(names(model().inventory().apps()),
              (std::vector<std::string>{"Calendar", "Editor", "Ledger"}));
    const auto& listed = model().inventory().apps();
    EXPECT_TRUE(listed[0].isApple);
    EXPECT_TRUE(listed[1].feedURL.has_value());
    EXPECT_TRUE(listed[2].isAppStore);
    // The two files of com.gone.tool form one group, and orphansTotal equals that group's size.
    ASSERT_EQ(model().removals().orphanGroups().size(), 1u);
    EXPECT_EQ(model().removals().orphanGroups()[0].id, "com.gone.tool");
    EXPECT_EQ(model().removals().orphanGroups()[0].items.size(), 2u);
    EXPECT_EQ(model().orphansTotal(), model().removals().orphanGroups()[0].size());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("Looking for leftovers of removed apps"));
    EXPECT_TRUE(std::ranges::any_of(
        messages, [](const QString& m) { return m == QStringLiteral("Measuring 3 apps"); }));

    // Without the leftovers step the leftovers stay as they were.
    apps.libraryFile("Caches/com.gone.other/cache.db", 20000);
    messages.clear();
    // The second argument, false, skips the leftovers step, so the new cache of com.gone.other is
    // not found and the old single group stays.
    ASSERT_TRUE(waitFor(model().scanAndWait({}, false)));
    EXPECT_TRUE(model().phase().isDone());
    EXPECT_EQ(model().removals().orphanGroups().size(), 1u);
    EXPECT_TRUE(std::ranges::none_of(messages, [](const QString& m) {
        return m == QStringLiteral("Looking for leftovers of removed apps");
    }));
}

TEST_F(ApplicationsModelTest, StoppedScansKeepOrEndTheirResultsByStep) {
    // Stopped while listing: nothing changes when the inventory returns.
    Gate listing;
    // The gate holds the listing until it is opened, so the stop is requested while the listing is
    // still running.
    engine->scanGates = {listing};
    engine->plantedScans = {{plantedApp("One", "com.example.one")}};
    engine->plantedOrphans = std::vector<ferrow::Leftover>{};
    std::stop_source first;
    // The stop is requested before the listing is let through. The scan's future still completes,
    // its list is dropped, and the phase stays at scanning.
    auto stopped = model().scanAndWait(first.get_token(), true);
    EXPECT_TRUE(model().phase().isScanning());
    first.request_stop();
    listing.open();
    ASSERT_TRUE(waitFor(stopped));
    drain();
    EXPECT_TRUE(model().inventory().apps().empty());
    EXPECT_TRUE(model().phase().isScanning()); // whoever stopped it sets the phase

    // Stopped during the leftovers step: the step still stores and ends the scan.
    Gate leftovers;
    // This gate holds only the leftovers step, so the listing of "Two" has already completed by
    // the time the stop is requested.
    engine->orphanGate = leftovers;
    engine->plantedScans.push_back({plantedApp("Two", "com.example.two")});
    engine->plantedOrphans = std::vector<ferrow::Leftover>{{"/x/y", "com.gone.y", "Cache", 7}};
    std::stop_source second;
    auto finishing = model().scanAndWait(second.get_token(), true);
    // Waits for the leftovers step's message, so the stop lands during that step and not before
    // it.
    ASSERT_TRUE(waitUntil([&] {
        const auto progress = model().phase().progress();
        return progress && progress->message == "Looking for leftovers of removed apps";
    }));
    second.request_stop();
    leftovers.open();
    ASSERT_TRUE(waitFor(finishing));
    // Despite the stop, both the apps and the leftover are stored, and the scan ends as done.
    EXPECT_EQ(names(model().inventory().apps()), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(model().orphans().size(), 1u);
    EXPECT_TRUE(model().phase().isDone());
}

TEST_F(ApplicationsModelTest, AnOlderScanNeverReplacesANewerOne) {
    Gate olderListing;
    // The second gate is opened in advance, so only the older scan's listing waits.
    engine->scanGates = {olderListing, Gate{}};
    engine->scanGates[1].open();
    engine->plantedScans = {{plantedApp("Old list", "com.example.old")},
                            {plantedApp("New list", "com.example.new")}};
    engine->plantedOrphans = std::vector<ferrow::Leftover>{};
    // Two scans side by side (as the Smart Scan runs one beside the screen's): the newer ends
    // first; the older one's list arrives afterwards and is dropped.
    auto older = model().scanAndWait({}, true);
    // The older scan holds the first listing before the newer one asks for the second.
    ASSERT_TRUE(waitUntil([&] { return engine->scansStarted() == 1; }));
    // The newer scan starts only after the older one has taken the first listing, so each scan
    // gets its own planted list.
    auto newer = model().scanAndWait({}, true);
    ASSERT_TRUE(waitFor(newer));
    olderListing.open();
    ASSERT_TRUE(waitFor(older));
    // The older list, which arrives last, is dropped, and "New list" stays.
    EXPECT_EQ(names(model().inventory().apps()), (std::vector<std::string>{"New list"}));
    EXPECT_TRUE(model().phase().isDone());
}

TEST_F(ApplicationsModelTest, OrphanGroupsBySizeWithTheMostCautiousSafety) {
    using ferrow::Safety;
    engine->plantedScans = {{}};
    // com.a.x has three items totalling 30 + 20 + 10 = 60 bytes, and com.b.x has one item of 50.
    // Groups are ordered by size, largest first, so com.a.x comes first.
    engine->plantedOrphans = std::vector<ferrow::Leftover>{
        {"/l/a3", "com.a.x", "Cache", 30, Safety::review},
        {"/l/b", "com.b.x", "Cache", 50, Safety::review},
        {"/l/a2", "com.a.x", "Preferences", 20, Safety::careful},
        {"/l/a1", "com.a.x", "Container", 10, Safety::review},
    };
    // The selection is set before the scan and includes an identifier that the scan will not find.
    model().removals().setOrphanSelection({"com.b.x", "com.stale.x"});
    ASSERT_TRUE(waitFor(model().scan()));
    const auto groups = model().removals().orphanGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, "com.a.x");
    EXPECT_EQ(groups[0].size(), 60);
    // A group takes its most cautious item's safety: careful outranks review. Within a group,
    // items keep the order in which they were listed.
    EXPECT_EQ(groups[0].safety(), Safety::careful);
    EXPECT_EQ(groups[0].items[1].url, "/l/a2"); // the order of the list within a group
    EXPECT_EQ(groups[1].safety(), Safety::review);
    // An empty group reports review.
    EXPECT_EQ(ApplicationsRemovals::OrphanGroup{}.safety(), Safety::review);
    // A group still found stays checked; an identifier no longer found is dropped.
    EXPECT_EQ(model().removals().orphanSelection(), (std::set<std::string>{"com.b.x"}));
}

TEST(ApplicationsLabels, TabsAndFiltersByTheirLabels) {
    // filterNamed and tabNamed map a label back to its value, and a label with no filter gives
    // std::nullopt. The labels of filters() follow the order of the tabs.
    EXPECT_EQ(ApplicationsModel::filterNamed("System package"), Filter::package);
    EXPECT_EQ(ApplicationsModel::filterNamed("App Store"), std::nullopt);
    EXPECT_EQ(ApplicationsModel::filterNamed("other"), std::nullopt);
    EXPECT_EQ(ApplicationsModel::tabNamed("Leftovers"), ApplicationsModel::Tab::leftovers);
    std::vector<QString> labels;
    for (const Filter filter : ApplicationsModel::filters()) {
        labels.push_back(ApplicationsModel::label(filter));
    }
    EXPECT_EQ(labels, (std::vector<QString>{"All", "Unused", "Large", "AppImage", "Flatpak",
                                            "System package"}));
}

} // namespace
} // namespace brimvale

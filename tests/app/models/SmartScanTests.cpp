// The Smart Scan run: every module model over one fixture home with fake commands and no window,
// and a Stop at each of the run's steps. Every engine area but the photo library is the real
// engine, wrapped so that a test can hold its answer until it lets it go.
#include "models/AppModel.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"

#include "app/support/AppFixture.h"
#include "app/support/ApplicationsFixture.h"
#include "app/support/Gate.h"
#include "app/support/HeldClutterEngine.h"
#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"
#include "support/FakeLaunchctl.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace brimvale {
namespace {

using namespace testsupport;
using ferrow::platform::PhotoAuthorizationStatus;

constexpr std::int64_t MiB = 1'048'576;

class HeldJunk final : public JunkEngine {
public:
    Hold hold;
    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        const Gate gate = hold.gate();
        auto found = real_->scan(options, progress, stop);
        gate.wait();
        return found;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        return real_->clean(items, title);
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

// The inventory and the search for leftovers of removed applications each held apart.
class HeldApps final : public AppsEngine {
public:
    Hold inventory;
    Hold orphanSearch;
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler& progress,
                                           std::stop_token stop) override {
        const Gate gate = inventory.gate();
        auto apps = real_->scan(progress, stop);
        gate.wait();
        return apps;
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& app) override {
        return real_->leftovers(app);
    }
    std::vector<ferrow::Leftover>
    orphans(const std::vector<ferrow::InstalledApp>& installed) override {
        const Gate gate = orphanSearch.gate();
        auto found = real_->orphans(installed);
        gate.wait();
        return found;
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp& app,
                                   const std::vector<ferrow::Leftover>& files) override {
        return real_->uninstall(app, files);
    }
    bool isRunning(const ferrow::InstalledApp& app) override { return real_->isRunning(app); }
    int quit(const ferrow::InstalledApp& app) override { return real_->quit(app); }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>&,
                                           const ferrow::ProgressHandler&) override {
        return {}; // the network is not reached from tests
    }

private:
    std::shared_ptr<AppsEngine> real_ = AppsEngine::standard();
};

class HeldLaunchItems final : public MaintenanceEngine {
public:
    Hold hold;
    std::vector<ferrow::MaintenanceTask> tasks() override { return real_->tasks(); }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>&) override {
        return {}; // never run from these tests
    }
    std::vector<ferrow::LaunchItem> launchItems() override {
        const Gate gate = hold.gate();
        auto items = real_->launchItems();
        gate.wait();
        return items;
    }
    std::optional<std::string> setEnabled(bool enabled, const ferrow::LaunchItem& item) override {
        return real_->setEnabled(enabled, item);
    }
    ferrow::CleanOutcome remove(const ferrow::LaunchItem& item) override {
        return real_->remove(item);
    }
    void openLoginItemsSettings() override {}

private:
    std::shared_ptr<MaintenanceEngine> real_ = MaintenanceEngine::standard();
};

// The photo library at the platform's edge: a status and one answer per scan.
class HeldPhotos final : public PhotoEngine {
public:
    Hold hold;
    std::atomic<PhotoAuthorizationStatus> status = PhotoAuthorizationStatus::authorized;
    ferrow::PhotoScanResult answer;
    std::atomic<int> scans = 0;

    PhotoAuthorizationStatus authorization() override { return status; }
    bool requestAccess() override { return PhotosModel::grants(status); }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler&,
                                 std::stop_token) override {
        ++scans;
        const Gate gate = hold.gate();
        gate.wait();
        return answer;
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>&) override {
        return Failure{QStringLiteral("not from these tests")};
    }
    std::optional<QImage> thumbnail(const std::string&, int) override { return std::nullopt; }
};

ferrow::PhotoItem photo(const std::string& id, std::int64_t size) {
    ferrow::PhotoItem item;
    item.id = id;
    item.size = size;
    return item;
}

// Two exact copies of 300 bytes (one kept) and a screenshot of 50: 350 bytes to reclaim.
ferrow::PhotoScanResult photoLibrary() {
    ferrow::PhotoScanResult result;
    result.totalCount = 3;
    result.totalBytes = 650;
    result.groups = {{.id = "dup",
                      .kind = ferrow::PhotoGroup::Kind::duplicate,
                      .items = {photo("a", 300), photo("b", 300)},
                      .bestID = "a",
                      .reasons = {"Exact copy"}}};
    result.screenshots = {photo("shot", 50)};
    return result;
}

void writeAgent(const std::string& path, const std::string& label, const std::string& program) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>Label</key><string>" << label << "</string>"
        << "<key>Program</key><string>" << program << "</string></dict></plist>\n";
}

std::set<std::string> junkPaths(const CleanupModel& model) {
    std::set<std::string> paths;
    for (const auto& item : model.allItems()) {
        paths.insert(item.url);
    }
    return paths;
}

std::set<std::string> largePaths(const ClutterModel& model) {
    std::set<std::string> paths;
    for (const auto& file : model.largeFiles().files()) {
        paths.insert(file.url);
    }
    return paths;
}

std::set<std::string> orphanOwners(const ApplicationsModel& model) {
    std::set<std::string> owners;
    for (const auto& leftover : model.orphans()) {
        owners.insert(leftover.bundleID);
    }
    return owners;
}

class SmartScanTest : public testing::Test {
protected:
    SmartScanTest() {
        // Above the planted caches (2 MiB at most), below the planted large files (3 MiB): a
        // "Library" folder in the home is the user's own here, so Large & Old walks it too.
        fixture.prefs->set(QStringLiteral("largeFileMB"), 3);
        EngineServices engines = EngineServices::standard();
        engines.junk = junk;
        engines.clutter = clutter;
        engines.apps = apps;
        engines.maintenance = maintenance;
        engines.photos = photos;
        photos->answer = photoLibrary();
        app = fixture.make(engines);
    }
    // The state waits for the jobs under way when it goes: whatever a test still holds is let go
    // first.
    ~SmartScanTest() override {
        releaseAll();
        app.reset();
    }

    // What one home holds for every module: two caches, a large file, an installed application,
    // the files of a removed one and a launch agent whose program is gone.
    struct Planted {
        std::string cache, otherCache, largeFile, installed;
    };
    Planted plant() {
        Planted planted;
        planted.cache = oldCache(fixture.home, "examplecache", 2 * MiB);
        planted.otherCache = oldCache(fixture.home, "othercache", MiB);
        planted.largeFile = fixture.home.file("Documents/film.mkv", 3 * MiB);
        ApplicationsFixture bundles{fixture.home};
        planted.installed = bundles.bundle("Editor", "com.example.editor");
        bundles.libraryFolder("Caches/com.removed.tool", 64 * 1024);
        writeAgent(fixture.home.path("Library/LaunchAgents/com.example.helper.plist"),
                   "com.example.helper", fixture.home.path("bin/missing-helper"));
        return planted;
    }

    std::map<Module, bool> steps(bool finished, bool withPhotos = true) const {
        std::map<Module, bool> all{{Module::cleanup, finished},
                                   {Module::applications, finished},
                                   {Module::performance, finished},
                                   {Module::clutter, finished}};
        if (withPhotos) {
            all.emplace(Module::photos, finished);
        }
        return all;
    }

    // Holds every step's engine answer, so a test sees the run before any step can finish (a
    // step may otherwise end before the start returns).
    void holdAll() {
        for (Hold* hold : {&junk->hold, &apps->inventory, &apps->orphanSearch, &maintenance->hold,
                           &clutter->holdLarge, &photos->hold}) {
            hold->close();
        }
    }
    void releaseAll() {
        for (const Hold* hold : {&junk->hold, &apps->inventory, &apps->orphanSearch,
                                 &maintenance->hold, &clutter->holdLarge, &photos->hold}) {
            hold->open();
        }
    }

    AppFixture fixture;
    ferrow::testsupport::FakeLaunchctl launchctl;
    std::shared_ptr<HeldJunk> junk = std::make_shared<HeldJunk>();
    std::shared_ptr<HeldClutterEngine> clutter = std::make_shared<HeldClutterEngine>();
    std::shared_ptr<HeldApps> apps = std::make_shared<HeldApps>();
    std::shared_ptr<HeldLaunchItems> maintenance = std::make_shared<HeldLaunchItems>();
    std::shared_ptr<HeldPhotos> photos = std::make_shared<HeldPhotos>();
    std::unique_ptr<AppModel> app;
};

TEST_F(SmartScanTest, RunsEveryModuleOverOneHomeSumsTheirFindingsAndCleansTheSafeSelection) {
    const Planted planted = plant();
    std::vector<Phase> phases;
    QObject::connect(app.get(), &AppModel::smartPhaseChanged, app.get(),
                     [&] { phases.push_back(app->smartPhase()); });

    holdAll();
    const QFuture<void> run = app->startSmartScan();
    EXPECT_EQ(app->smartSteps(), steps(false));
    ASSERT_TRUE(app->smartPhase().isScanning());
    EXPECT_EQ(app->smartPhase().progress(), (ferrow::ScanProgress{std::nullopt, "Scanning"}));
    EXPECT_TRUE(app->cleanup().phase().isScanning());
    EXPECT_TRUE(app->apps().phase().isScanning());
    EXPECT_TRUE(app->clutter().largeFiles().phase().isScanning());
    EXPECT_TRUE(app->photos().phase().isScanning());
    releaseAll();
    ASSERT_TRUE(waitFor(run));

    // Each finished step ticked once, in fifths, each named by its module; then done.
    ASSERT_EQ(phases.size(), 7u);
    std::set<std::string> finishedMessages;
    for (std::size_t i = 1; i <= 5; ++i) {
        const auto progress = phases[i].progress();
        ASSERT_TRUE(progress && progress->fraction);
        EXPECT_DOUBLE_EQ(*progress->fraction, static_cast<double>(i) / 5.0);
        finishedMessages.insert(progress->message);
    }
    EXPECT_EQ(finishedMessages, (std::set<std::string>{"Cleanup finished", "Applications finished",
                                                       "Performance finished",
                                                       "My Clutter finished", "Photos finished"}));
    EXPECT_TRUE(phases.back().isDone());
    EXPECT_EQ(app->smartSteps(), steps(true));

    // Every module holds its own results, as if scanned from its screen.
    EXPECT_TRUE(app->cleanup().phase().isDone());
    EXPECT_EQ(junkPaths(app->cleanup()),
              (std::set<std::string>{planted.cache, planted.otherCache}));
    EXPECT_TRUE(app->clutter().largeFiles().phase().isDone());
    EXPECT_EQ(largePaths(app->clutter()), (std::set<std::string>{planted.largeFile}));
    EXPECT_TRUE(app->apps().phase().isDone());
    ASSERT_EQ(app->apps().inventory().apps().size(), 1u);
    EXPECT_EQ(app->apps().inventory().apps()[0].url, planted.installed);
    EXPECT_EQ(orphanOwners(app->apps()), (std::set<std::string>{"com.removed.tool"}));
    EXPECT_TRUE(app->performance().loaded());
    ASSERT_EQ(app->performance().brokenItems().size(), 1u);
    EXPECT_EQ(app->performance().brokenItems()[0].label, "com.example.helper");
    EXPECT_TRUE(app->photos().phase().isDone());
    EXPECT_EQ(app->photos().reclaimable(), 350);

    // The total is the four findings together, each as large as what was planted.
    EXPECT_GE(app->cleanup().totalSize(), 3 * MiB);
    EXPECT_GE(app->clutter().largeFiles().total(), 3 * MiB);
    EXPECT_GE(app->apps().orphansTotal(), 64 * 1024);
    EXPECT_EQ(app->smartTotalBytes(), app->cleanup().totalSize() + 350 +
                                          app->clutter().largeFiles().total() +
                                          app->apps().orphansTotal());

    // The safe selection is both caches; one unchecked, the other is cleaned and put back.
    app->cleanup().setChecked(planted.otherCache, false);
    const auto safe = app->cleanup().safeSelectionItems();
    ASSERT_EQ(safe.size(), 1u);
    EXPECT_EQ(safe[0].url, planted.cache);
    const std::int64_t before = app->smartTotalBytes();
    QSignalSpy totals(app.get(), &AppModel::smartTotalBytesChanged);
    const auto outcome = waitFor(app->cleanup().clean(safe, "Smart Scan cleanup"));
    ASSERT_TRUE(outcome);
    // Reported by the application state once the removal has ended.
    ASSERT_TRUE(waitUntil([&] { return !app->isRemoving(); }));
    EXPECT_EQ(outcome->removedCount, 1);
    EXPECT_FALSE(std::filesystem::exists(planted.cache));
    EXPECT_TRUE(std::filesystem::exists(planted.otherCache));
    EXPECT_EQ(junkPaths(app->cleanup()), (std::set<std::string>{planted.otherCache}));
    EXPECT_EQ(app->smartTotalBytes(), before - safe[0].size);
    EXPECT_GE(totals.count(), 1);
    EXPECT_TRUE(app->smartPhase().isDone());
    ASSERT_TRUE(app->toast() && app->toast()->recordID);

    const auto restored = waitFor(app->putBack(*app->toast()->recordID));
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, 1);
    EXPECT_TRUE(std::filesystem::exists(planted.cache + "/data.bin"));
}

// A file that two modules find counts once in the total, and a folder's contents once with it:
// a large old installer in Downloads is an old installer (Cleanup) and a large file (My Clutter);
// the old cache of a removed application is a cache (Cleanup) and that application's leftover.
TEST_F(SmartScanTest, AFileFoundByTwoModulesCountsOnce) {
    const auto longAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    const std::string installer = fixture.home.file("Downloads/setup.iso", 3 * MiB);
    ferrow::testsupport::setTimes(installer, longAgo);
    ApplicationsFixture bundles{fixture.home};
    bundles.bundle("Editor", "com.example.editor");
    const std::string removed = bundles.libraryFolder("Caches/com.removed.tool", 2 * MiB);
    ferrow::testsupport::setTimes(removed + "/data.bin", longAgo);
    ferrow::testsupport::setTimes(removed, longAgo);

    ASSERT_TRUE(waitFor(app->startSmartScan()));
    std::map<std::string, std::int64_t> cleanup, large, leftovers;
    for (const auto& item : app->cleanup().allItems()) {
        cleanup[item.url] = item.size;
    }
    for (const auto& file : app->clutter().largeFiles().files()) {
        large[file.url] = file.size;
    }
    for (const auto& leftover : app->apps().orphans()) {
        leftovers[leftover.url] = leftover.size;
    }
    ASSERT_TRUE(cleanup.contains(installer) && large.contains(installer));
    ASSERT_TRUE(leftovers.contains(removed));
    ASSERT_TRUE(cleanup.contains(removed) || cleanup.contains(removed + "/data.bin"));
    // The installer counts once; the leftover folder only with what Cleanup did not count of it.
    const std::int64_t cacheCounted =
        cleanup.contains(removed) ? cleanup[removed] : cleanup[removed + "/data.bin"];
    const std::int64_t expected = app->cleanup().totalSize() + 350 +
                                  (app->clutter().largeFiles().total() - large[installer]) +
                                  (app->apps().orphansTotal() - cacheCounted);
    EXPECT_EQ(app->smartTotalBytes(), expected);
    EXPECT_LT(app->smartTotalBytes(), app->cleanup().totalSize() + 350 +
                                          app->clutter().largeFiles().total() +
                                          app->apps().orphansTotal());
}

// A removal made from another module takes what it moved off My Clutter's lists too, so that the
// Smart Scan's My Clutter card no longer counts it: the installer the Smart Scan's Clean moved,
// and a large file inside a folder that went.
TEST_F(SmartScanTest, WhatAnotherModuleMovedLeavesMyClutter) {
    const auto longAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    const std::string installer = fixture.home.file("Downloads/setup.iso", 3 * MiB);
    ferrow::testsupport::setTimes(installer, longAgo);
    const std::string inFolder = fixture.home.file("Movies/Old/film.mkv", 3 * MiB);
    const std::string kept = fixture.home.file("Movies/keep.mkv", 3 * MiB);

    ASSERT_TRUE(waitFor(app->startSmartScan()));
    ASSERT_EQ(largePaths(app->clutter()), (std::set<std::string>{installer, inFolder, kept}));
    std::vector<ferrow::JunkItem> cleaned;
    for (const auto& item : app->cleanup().allItems()) {
        if (item.url == installer) {
            cleaned.push_back(item);
        }
    }
    ASSERT_EQ(cleaned.size(), 1u);
    const std::int64_t before = app->smartTotalBytes();
    ASSERT_TRUE(waitFor(app->cleanup().clean(cleaned, "Smart Scan cleanup")));
    ASSERT_TRUE(waitUntil([&] { return !app->isRemoving(); }));
    EXPECT_EQ(largePaths(app->clutter()), (std::set<std::string>{inFolder, kept}));
    EXPECT_EQ(app->smartTotalBytes(), before - cleaned[0].size);

    // A folder that went takes the files inside it.
    ferrow::CleanOutcome folderGone;
    folderGone.addRemoved(fixture.home.path("Movies/Old"), 3 * MiB);
    app->report(folderGone, "Freed");
    EXPECT_EQ(largePaths(app->clutter()), (std::set<std::string>{kept}));
}

TEST_F(SmartScanTest, WithoutFullPhotoAccessTheRunHasFourStepsAndLeavesPhotosAlone) {
    for (const auto status : {PhotoAuthorizationStatus::limited, PhotoAuthorizationStatus::denied,
                              PhotoAuthorizationStatus::notDetermined}) {
        photos->status = status;
        holdAll();
        const QFuture<void> run = app->startSmartScan();
        EXPECT_EQ(app->smartSteps(), steps(false, false));
        releaseAll();
        ASSERT_TRUE(waitFor(run));
        EXPECT_EQ(app->smartSteps(), steps(true, false));
        EXPECT_TRUE(app->smartPhase().isDone());
        EXPECT_TRUE(app->photos().phase().isIdle());
        EXPECT_EQ(photos->scans, 0);
    }
}

// Which steps are still held when Stop comes, and what each module holds after the run's
// children have all ended.
struct StopCase {
    const char* name;
    std::vector<Module> held;
    bool leftoversStepStarted = false; // Applications held in its leftovers step, not listing
};

class SmartScanStop : public SmartScanTest, public testing::WithParamInterface<StopCase> {
protected:
    void hold(Module module) {
        switch (module) {
        case Module::cleanup:
            junk->hold.close();
            break;
        case Module::applications:
            (GetParam().leftoversStepStarted ? apps->orphanSearch : apps->inventory).close();
            break;
        case Module::performance:
            maintenance->hold.close();
            break;
        case Module::clutter:
            clutter->holdLarge.close();
            break;
        case Module::photos:
            photos->hold.close();
            break;
        default:
            break;
        }
    }
};

TEST_P(SmartScanStop, StopLeavesEveryModelAsItsOwnStopWouldAndTheRunNeverChangesAgain) {
    const StopCase& stopCase = GetParam();
    const Planted planted = plant();
    const bool earlierRun = std::string(stopCase.name).ends_with("AfterAnEarlierRun");
    if (earlierRun) {
        ASSERT_TRUE(waitFor(app->startSmartScan()));
        // New finds appear that the stopped run would have added.
        oldCache(fixture.home, "latecache", MiB);
    }
    const auto heldSet = std::set<Module>(stopCase.held.begin(), stopCase.held.end());
    for (const Module module : stopCase.held) {
        hold(module);
    }

    const QFuture<void> run = app->startSmartScan();
    std::map<Module, bool> ticked = steps(false);
    for (auto& [module, finished] : ticked) {
        finished = !heldSet.contains(module);
    }
    ASSERT_TRUE(waitUntil([&] { return app->smartSteps() == ticked; }));
    if (stopCase.leftoversStepStarted) {
        ASSERT_TRUE(waitUntil([&] {
            const auto progress = app->apps().phase().progress();
            return progress && progress->message == "Looking for leftovers of removed apps";
        }));
    }
    const auto junkBefore = junkPaths(app->cleanup());

    app->stopSmartScan();
    EXPECT_TRUE(app->smartPhase().isIdle());
    // Nothing is left scanning for a step the run had not finished.
    EXPECT_FALSE(app->cleanup().phase().isScanning());
    EXPECT_FALSE(app->apps().phase().isScanning());
    EXPECT_FALSE(app->clutter().largeFiles().phase().isScanning());
    EXPECT_FALSE(app->photos().phase().isScanning());
    // A stopped module is done with the results it held, idle without any.
    const auto stoppedAs = [&](Module module, bool hadResults) {
        if (!heldSet.contains(module)) {
            return;
        }
        const Phase& phase = module == Module::cleanup   ? app->cleanup().phase()
                             : module == Module::photos  ? app->photos().phase()
                             : module == Module::clutter ? app->clutter().largeFiles().phase()
                                                         : app->apps().phase();
        EXPECT_EQ(phase.isDone(), hadResults) << title(module).toStdString();
        EXPECT_EQ(phase.isIdle(), !hadResults) << title(module).toStdString();
    };
    stoppedAs(Module::cleanup, earlierRun);
    stoppedAs(Module::clutter, earlierRun);
    stoppedAs(Module::photos, earlierRun);
    stoppedAs(Module::applications, earlierRun || stopCase.leftoversStepStarted);

    // The held work ends in the background; the run ticks nothing and stays idle.
    QSignalSpy stepChanges(app.get(), &AppModel::smartStepsChanged);
    QSignalSpy phaseChanges(app.get(), &AppModel::smartPhaseChanged);
    releaseAll();
    ASSERT_TRUE(waitFor(run));
    drain();
    EXPECT_EQ(stepChanges.count(), 0);
    EXPECT_EQ(phaseChanges.count(), 0);
    EXPECT_EQ(app->smartSteps(), ticked);
    EXPECT_TRUE(app->smartPhase().isIdle());

    // Stopped scans dropped their late results; finished steps kept theirs.
    if (heldSet.contains(Module::cleanup)) {
        EXPECT_EQ(junkPaths(app->cleanup()), junkBefore);
        EXPECT_EQ(app->cleanup().phase().isDone(), earlierRun);
    } else {
        EXPECT_TRUE(app->cleanup().phase().isDone());
        EXPECT_TRUE(junkPaths(app->cleanup()).contains(planted.cache));
    }
    if (heldSet.contains(Module::photos)) {
        EXPECT_EQ(app->photos().phase().isDone(), earlierRun);
        EXPECT_EQ(app->photos().reclaimable(), earlierRun ? 350 : 0);
    }
    if (heldSet.contains(Module::clutter)) {
        EXPECT_EQ(app->clutter().largeFiles().phase().isDone(), earlierRun);
        EXPECT_EQ(app->clutter().largeFiles().files().empty(), !earlierRun);
    }
    if (heldSet.contains(Module::applications)) {
        if (stopCase.leftoversStepStarted) {
            // Once looking for leftovers, the scan still stores them and ends done.
            EXPECT_TRUE(app->apps().phase().isDone());
            EXPECT_EQ(orphanOwners(app->apps()), (std::set<std::string>{"com.removed.tool"}));
        } else {
            EXPECT_EQ(app->apps().phase().isDone(), earlierRun);
            EXPECT_EQ(app->apps().inventory().apps().empty(), !earlierRun);
        }
    }
    // Loading the launch items is never stopped: it stores what it read.
    EXPECT_TRUE(app->performance().loaded());
    EXPECT_EQ(app->performance().brokenItems().size(), 1u);
}

const StopCase stopCases[] = {
    {"EveryStep",
     {Module::cleanup, Module::applications, Module::performance, Module::clutter, Module::photos}},
    {"Cleanup", {Module::cleanup}},
    {"CleanupAfterAnEarlierRun", {Module::cleanup}},
    {"ApplicationsListing", {Module::applications}},
    {"ApplicationsListingAfterAnEarlierRun", {Module::applications}},
    {"ApplicationsLeftovers", {Module::applications}, true},
    {"Performance", {Module::performance}},
    {"MyClutter", {Module::clutter}},
    {"MyClutterAfterAnEarlierRun", {Module::clutter}},
    {"Photos", {Module::photos}},
    {"PhotosAfterAnEarlierRun", {Module::photos}},
};

INSTANTIATE_TEST_SUITE_P(DuringEachStep, SmartScanStop, testing::ValuesIn(stopCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SmartScanTest, ANewRunReplacesTheRunningOneWhoseLateStepsTickNothing) {
    plant();
    const Gate firstJunk = junk->hold.close();
    const QFuture<void> first = app->startSmartScan();
    ASSERT_TRUE(waitUntil([&] { return app->smartSteps().at(Module::applications); }));

    // The second run's own steps are held apart from the first one's junk scan.
    holdAll();
    const QFuture<void> second = app->startSmartScan();
    EXPECT_EQ(app->smartSteps(), steps(false));
    EXPECT_EQ(app->smartPhase().progress(), (ferrow::ScanProgress{std::nullopt, "Scanning"}));
    releaseAll();
    ASSERT_TRUE(waitFor(second));
    EXPECT_TRUE(app->smartPhase().isDone());

    QSignalSpy stepChanges(app.get(), &AppModel::smartStepsChanged);
    QSignalSpy phaseChanges(app.get(), &AppModel::smartPhaseChanged);
    firstJunk.open();
    ASSERT_TRUE(waitFor(first));
    drain();
    EXPECT_EQ(stepChanges.count(), 0);
    EXPECT_EQ(phaseChanges.count(), 0);
    EXPECT_TRUE(app->smartPhase().isDone());
}

TEST_F(SmartScanTest, TheTotalIsZeroWithoutResultsAndCountsPhotosScannedOutsideARun) {
    EXPECT_EQ(app->smartTotalBytes(), 0);
    photos->status = PhotoAuthorizationStatus::limited;
    ASSERT_TRUE(waitFor(app->photos().scan()));
    EXPECT_EQ(app->smartTotalBytes(), 350);
}

} // namespace
} // namespace brimvale

// Removals that would leave a set of identical files without a copy, whichever module starts
// them: the models name the set, take nothing of it unless told to, and take it once told.
#include "models/AppModel.h"
#include "models/LastCopyGuard.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/SpaceLensModel.h"

#include "app/support/AppFixture.h"
#include "app/support/HeldClutterEngine.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace brimvale {
namespace {

using namespace testsupport;
namespace fs = std::filesystem;
using Tab = ClutterModel::Tab;

constexpr std::int64_t MiB = 1'048'576;
// Large enough for the folder holding both copies to be a node of the map.
constexpr std::int64_t copySize = 3 * MiB;

// Two identical installers in Downloads, both old enough for the Cleanup's safe rule and listed
// as large files, compared by the Duplicates scan: the older one is the kept copy.
struct Scene {
    AppFixture fixture;
    std::shared_ptr<HeldClutterEngine> finders = std::make_shared<HeldClutterEngine>();
    std::string original = aged("Downloads/setup.iso", 40);
    std::string copy = aged("Downloads/setup (1).iso", 20);
    std::unique_ptr<AppModel> app;

    Scene() {
        finders->extraLarge = {listed(original), listed(copy)};
        EngineServices engines = EngineServices::standard();
        engines.clutter = finders;
        app = fixture.make(std::move(engines));
        EXPECT_TRUE(waitFor(app->clutter().duplicates().scan()));
        EXPECT_EQ(app->clutter().duplicates().sets().size(), 1U);
    }
    ~Scene() { app.reset(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string aged(const std::string& relative, int daysAgo, std::int64_t size = copySize) const {
        const std::string path = fixture.home.file(relative, size);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::days(daysAgo));
        return path;
    }
    static ferrow::ClutterFile listed(const std::string& path) {
        return {.url = path, .size = copySize, .modified = {}, .accessed = {}};
    }
    bool bothThere() const { return fs::exists(original) && fs::exists(copy); }
    static bool refused(const ferrow::CleanOutcome& outcome, const std::string& path) {
        return std::ranges::any_of(outcome.failures, [&](const auto& failure) {
            return failure.given == path && failure.kind == ferrow::FailureKind::refused;
        });
    }
};

const QStringList setupIso{QStringLiteral("setup.iso")};

TEST(LastCopyRemoval, LargeAndOldTakesBothCopiesOnlyWhenTold) {
    Scene scene;
    ClutterModel& clutter = scene.app->clutter();
    ASSERT_TRUE(waitFor(clutter.largeFiles().scan()));
    // The original ticked on Duplicates beside its copy, then moved from Large & Old.
    clutter.setChecked(scene.original, true);
    ASSERT_EQ(clutter.selected(), (std::set<std::string>{scene.original, scene.copy}));
    EXPECT_EQ(clutter.lastCopiesTaken(Tab::large), setupIso);
    EXPECT_EQ(clutter.lastCopiesTaken(Tab::duplicates), setupIso);

    const auto kept = waitFor(clutter.trashSelected(Tab::large));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->removedCount, 0);
    EXPECT_TRUE(Scene::refused(*kept, scene.original));
    EXPECT_TRUE(Scene::refused(*kept, scene.copy));
    EXPECT_TRUE(scene.bothThere());
    EXPECT_TRUE(scene.fixture.home.trashContents().empty());
    EXPECT_EQ(clutter.largeFiles().files().size(), 2U);
    EXPECT_EQ(clutter.duplicates().sets().size(), 1U);
    EXPECT_EQ(clutter.selected(), (std::set<std::string>{scene.original, scene.copy}));

    // One copy left behind asks nothing.
    clutter.setChecked(scene.original, false);
    EXPECT_TRUE(clutter.lastCopiesTaken(Tab::large).isEmpty());
    clutter.setChecked(scene.original, true);

    const auto confirmed = waitFor(clutter.trashSelected(Tab::large, LastCopies::remove));
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(confirmed->removedCount, 2);
    EXPECT_FALSE(fs::exists(scene.original));
    EXPECT_FALSE(fs::exists(scene.copy));
    EXPECT_TRUE(clutter.duplicates().sets().empty());
}

// The Smart Scan's Clean removes the Cleanup's safe items, old installers among them.
TEST(LastCopyRemoval, TheSafeCleanupKeepsEveryCopyUnlessTold) {
    Scene scene;
    CleanupModel& cleanup = scene.app->cleanup();
    ASSERT_TRUE(waitFor(cleanup.scan()));
    const auto items = cleanup.safeSelectionItems();
    for (const std::string& path : {scene.original, scene.copy}) {
        ASSERT_TRUE(std::ranges::any_of(items, [&](const auto& item) { return item.url == path; }))
            << path << " is no safe item";
    }
    EXPECT_EQ(cleanup.lastCopiesTaken(items), setupIso);

    const auto kept = waitFor(cleanup.clean(items, "Smart Scan cleanup"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(Scene::refused(*kept, scene.original));
    EXPECT_TRUE(Scene::refused(*kept, scene.copy));
    EXPECT_TRUE(scene.bothThere());

    const auto confirmed = waitFor(
        cleanup.clean(cleanup.safeSelectionItems(), "Smart Scan cleanup", LastCopies::remove));
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_FALSE(fs::exists(scene.original));
    EXPECT_FALSE(fs::exists(scene.copy));
}

// A folder of the map holding every copy of a set counts as taking them; one holding a copy of
// each set does not.
TEST(LastCopyRemoval, AMapFolderHoldingEveryCopyStaysUnlessTold) {
    Scene scene;
    const std::string archive = scene.fixture.home.path("Archive");
    // Another set, of another size (so of other contents), and a third installer.
    const std::string disk = scene.aged("Archive/disk.img", 30, copySize + 4096);
    scene.aged("Archive/Old/disk.img", 10, copySize + 4096);
    scene.aged("Archive/setup.iso", 10);
    ASSERT_TRUE(waitFor(scene.app->clutter().duplicates().scan()));
    ASSERT_EQ(scene.app->clutter().duplicates().sets().size(), 2U);
    SpaceLensModel& lens = scene.app->lens();
    ASSERT_TRUE(waitFor(lens.scan()));
    lens.setSelected({archive});
    ASSERT_EQ(lens.selectedNodes().size(), 1U);
    EXPECT_EQ(lens.lastCopiesTaken(), QStringList{QStringLiteral("disk.img")});

    const auto kept = waitFor(lens.trashSelected());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->removedCount, 0);
    EXPECT_TRUE(Scene::refused(*kept, archive));
    EXPECT_TRUE(fs::exists(disk));

    lens.setSelected({archive});
    const auto confirmed = waitFor(lens.trashSelected(LastCopies::remove));
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(confirmed->removedCount, 1);
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(scene.bothThere());
}

} // namespace
} // namespace brimvale

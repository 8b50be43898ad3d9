// The scan shape every module model shares, shown on the Cleanup model over the real junk scan.
#include "models/modules/CleanupModel.h"

#include "models/Prefs.h"
#include "models/kit/TaskSlot.h"

#include "app/support/FixtureHome.h"
#include "app/support/Gate.h"
#include "app/support/JunkFixture.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace brimvale {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

constexpr std::int64_t MiB = 1'048'576;

// The real junk scan; a scan may be held after the engine answered, until the test lets it go.
// Keeps the progress callback of the last scan, to send reports late.
class HeldJunkEngine final : public JunkEngine {
public:
    struct Hold {
        Gate answered; // the engine has answered and the scan waits
        Gate release;
    };

    // Scan i is held at holds[i] when that is set.
    explicit HeldJunkEngine(std::vector<std::optional<Hold>> holds = {})
        : holds_(std::move(holds)) {}

    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        const std::size_t call = calls_++;
        {
            const std::lock_guard lock(mutex_);
            lastProgress_ = progress;
        }
        auto results = real_->scan(options, progress, stop);
        if (call < holds_.size() && holds_[call]) {
            holds_[call]->answered.open();
            holds_[call]->release.wait();
        }
        return results;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        return real_->clean(items, title);
    }

    ferrow::ProgressHandler lastProgress() {
        const std::lock_guard lock(mutex_);
        return lastProgress_;
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
    std::vector<std::optional<Hold>> holds_;
    std::atomic<std::size_t> calls_{0};
    std::mutex mutex_;
    ferrow::ProgressHandler lastProgress_;
};

std::set<std::string> foundPaths(const CleanupModel& model) {
    std::set<std::string> paths;
    for (const auto& result : model.results()) {
        for (const auto& item : result.items) {
            paths.insert(item.url);
        }
    }
    return paths;
}

struct CleanupFixture {
    FixtureHome home;
    TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();

    EngineServices engines(std::shared_ptr<JunkEngine> junk) const {
        EngineServices services = EngineServices::standard();
        services.junk = std::move(junk);
        return services;
    }
};

TEST(ModelScan, ASecondScanStopsTheFirstAndOnlyTheSecondStores) {
    CleanupFixture fixture;
    const std::string first = oldCache(fixture.home, "com.first.app", MiB);
    const HeldJunkEngine::Hold hold;
    auto engine =
        std::make_shared<HeldJunkEngine>(std::vector<std::optional<HeldJunkEngine::Hold>>{hold});
    CleanupModel model(fixture.engines(engine), *fixture.prefs);

    // The first scan finds one cache and is held there; meanwhile a second cache appears and a
    // second scan starts, as a new Scan or a new Smart Scan would.
    const QFuture<void> firstScan = model.scan();
    EXPECT_TRUE(model.phase().isScanning());
    ASSERT_TRUE(hold.answered.wait());
    const std::string second = oldCache(fixture.home, "com.second.app", 2 * MiB);
    const QFuture<void> secondScan = model.scan();

    ASSERT_TRUE(waitFor(secondScan));
    EXPECT_TRUE(model.phase().isDone());
    EXPECT_EQ(foundPaths(model), (std::set<std::string>{first, second}));
    EXPECT_EQ(model.selected(), (std::set<std::string>{first, second}));

    // The first scan's answer arrives last and is dropped.
    hold.release.open();
    ASSERT_TRUE(waitFor(firstScan));
    drain();
    EXPECT_TRUE(model.phase().isDone());
    EXPECT_EQ(foundPaths(model), (std::set<std::string>{first, second}));
}

TEST(ModelScan, StopBeforeAnyResultReturnsToIdleAndDropsTheScan) {
    CleanupFixture fixture;
    oldCache(fixture.home, "com.some.app", MiB);
    const HeldJunkEngine::Hold hold;
    auto engine =
        std::make_shared<HeldJunkEngine>(std::vector<std::optional<HeldJunkEngine::Hold>>{hold});
    CleanupModel model(fixture.engines(engine), *fixture.prefs);

    const QFuture<void> scan = model.scan();
    ASSERT_TRUE(hold.answered.wait());
    model.cancel();
    EXPECT_TRUE(model.phase().isIdle());

    hold.release.open();
    ASSERT_TRUE(waitFor(scan));
    drain();
    EXPECT_TRUE(model.phase().isIdle());
    EXPECT_TRUE(model.results().empty());
    EXPECT_TRUE(model.selected().empty());
}

// Reports that reach the model once its scan has left scanning change nothing: after the scan
// stored its results, after Stop, and after the model is gone.
TEST(ModelScan, ProgressAfterLeavingScanningIsDropped) {
    CleanupFixture fixture;
    const std::string cache = oldCache(fixture.home, "com.some.app", MiB);
    const HeldJunkEngine::Hold hold;
    auto engine = std::make_shared<HeldJunkEngine>(
        std::vector<std::optional<HeldJunkEngine::Hold>>{std::nullopt, hold});
    auto model = std::make_unique<CleanupModel>(fixture.engines(engine), *fixture.prefs);

    // Done, then a late report from the engine's thread.
    TaskSlot task;
    ASSERT_TRUE(waitFor(model->scanAndWait(task.restart())));
    ASSERT_TRUE(model->phase().isDone());
    const ferrow::ProgressHandler late = engine->lastProgress();
    std::thread([&] { late({0.5, "App caches"}); }).join();
    drain();
    EXPECT_TRUE(model->phase().isDone());

    // Stop during a rescan: the reports the engine already sent (up to "Done") are handled only
    // after Stop, and change nothing; neither does the result.
    const QFuture<void> rescan = model->scanAndWait(task.restart());
    ASSERT_TRUE(hold.answered.wait());
    task.cancel();
    model->cancel();
    EXPECT_TRUE(model->phase().isDone()); // earlier results are held
    hold.release.open();
    ASSERT_TRUE(waitFor(rescan));
    drain();
    EXPECT_TRUE(model->phase().isDone());
    EXPECT_EQ(foundPaths(*model), std::set<std::string>{cache});

    // A report for a model that is gone does nothing.
    const ferrow::ProgressHandler orphaned = engine->lastProgress();
    model.reset();
    std::thread([&] { orphaned({0.9, "Logs"}); }).join();
    drain();
}

} // namespace
} // namespace brimvale

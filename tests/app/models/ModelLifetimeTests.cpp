// Models that go while their jobs run: each stops its scans, waits for its jobs and runs their
// continuations before its members go, so every future it gave finishes and no job ends into a
// model that is gone.
#include "models/AppModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/SpaceLensModel.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"
#include "app/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brimvale {
namespace {

using namespace testsupport;

// Far beyond any test: a held worker that is never let go ends by itself after it.
constexpr auto patience = 30s;

// Where the fake engines hold their workers. A scan waits until its token is stopped; a removal
// waits until the test lets it go.
struct Holds {
    // The held engines share these counters, so a test can see from its own thread how far each
    // worker got.
    std::atomic<int> scansEntered{0};
    std::atomic<int> scansStopped{0};
    std::atomic<int> scansEnded{0};
    Gate removalEntered;
    Gate removalReleased;
    std::atomic<bool> removalEnded{false};

    // Blocks the calling worker until its token is stopped, or until patience runs out if nothing
    // stops it. Only a scan that saw its stop counts as stopped; every scan counts as ended.
    void holdScan(const std::stop_token& stop) {
        ++scansEntered;
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        // The predicate is never true, so only a stop request or the timeout ends the wait. The
        // mutex is local because nothing ever notifies it.
        woken.wait_for(lock, stop, patience, [] { return false; });
        if (stop.stop_requested()) {
            ++scansStopped;
        }
        ++scansEnded;
    }

    // Opens removalEntered before it waits, so the test knows the job is inside the engine. The
    // real removal runs only once the test opens removalReleased or patience runs out.
    // removalEnded is set after it returns, so the queued case can spin on it.
    template <typename Removal> auto holdRemoval(Removal removal) {
        removalEntered.open();
        removalReleased.wait(patience);
        auto outcome = removal();
        removalEnded = true;
        return outcome;
    }
};

// Holds the scan with no result. The clean is held, then handed to the standard engine, so a file
// really reaches the Trash.
class HeldJunk final : public JunkEngine {
public:
    explicit HeldJunk(std::shared_ptr<Holds> holds) : holds_(std::move(holds)) {}
    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions&,
                                             const ferrow::ProgressHandler&,
                                             std::stop_token stop) override {
        holds_->holdScan(stop);
        return {};
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        return holds_->holdRemoval([&] { return real_->clean(items, title); });
    }

private:
    std::shared_ptr<Holds> holds_;
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

// Only the large-and-old scan is held. Duplicates, downloads and evict go straight to the standard
// engine.
class HeldClutter final : public ClutterEngine {
public:
    explicit HeldClutter(std::shared_ptr<Holds> holds) : holds_(std::move(holds)) {}
    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions&,
                                         const ferrow::ProgressHandler&,
                                         std::stop_token stop) override {
        holds_->holdScan(stop);
        return {};
    }
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>& roots,
                                       std::int64_t minimumSize,
                                       const std::vector<std::string>& exclusions,
                                       const ferrow::ProgressHandler& progress,
                                       std::stop_token stop) override {
        return real_->duplicates(roots, minimumSize, exclusions, progress, std::move(stop));
    }
    std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t minimumSize,
                                                     std::stop_token stop) override {
        return real_->downloadedFiles(minimumSize, std::move(stop));
    }
    ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>& files) override {
        return real_->evict(files);
    }

private:
    std::shared_ptr<Holds> holds_;
    std::shared_ptr<ClutterEngine> real_ = ClutterEngine::standard();
};

// The scan is held and gives no tree. The folder queries are passed through to the standard
// engine.
class HeldLens final : public LensEngine {
public:
    explicit HeldLens(std::shared_ptr<Holds> holds) : holds_(std::move(holds)) {}
    std::shared_ptr<ferrow::SpaceNode> scan(const std::string&, std::int64_t, int,
                                            const ferrow::ProgressHandler&,
                                            std::stop_token stop) override {
        holds_->holdScan(stop);
        return nullptr;
    }
    std::string homeFolder() override { return real_->homeFolder(); }
    std::string diskFolder() override { return real_->diskFolder(); }
    std::string diskName() override { return real_->diskName(); }

private:
    std::shared_ptr<Holds> holds_;
    std::shared_ptr<LensEngine> real_ = LensEngine::standard();
};

// The real Trash, its emptying held.
class HeldTrash final : public TrashEngine {
public:
    explicit HeldTrash(std::shared_ptr<Holds> holds) : holds_(std::move(holds)) {}
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        return real_->summary(std::move(stop));
    }
    Result<ferrow::CleanOutcome> empty() override {
        return holds_->holdRemoval([&] { return real_->empty(); });
    }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        return real_->trash(items, title);
    }
    int putBack(const std::string& recordID) override { return real_->putBack(recordID); }
    std::vector<ferrow::CleanRecord> history() override { return real_->history(); }

private:
    std::shared_ptr<Holds> holds_;
    std::shared_ptr<TrashEngine> real_ = TrashEngine::standard();
};

// engines is built by a lambda that reads holds. That works only because holds is declared, and so
// initialized, before it.
struct Fixture {
    AppFixture app;
    std::shared_ptr<Holds> holds = std::make_shared<Holds>();
    EngineServices engines = [this] {
        EngineServices held = EngineServices::standard();
        held.junk = std::make_shared<HeldJunk>(holds);
        held.clutter = std::make_shared<HeldClutter>(holds);
        held.lens = std::make_shared<HeldLens>(holds);
        held.trash = std::make_shared<HeldTrash>(holds);
        return held;
    }();
};

// A model and the future of the work it started.
struct Started {
    std::unique_ptr<QObject> model;
    QFuture<void> work;
};

// The reset runs under a 20-second Watchdog named after the model, which bounds a destruction that
// waits on a held worker.
void destroy(std::unique_ptr<QObject>& model, const std::string& name) {
    const Watchdog guard(20s, "destroying the " + name + " model");
    model.reset();
}

struct ScanCase {
    std::string name;
    std::function<Started(Fixture&)> start;
};

TEST(ModelLifetime, AScanUnderWayIsStoppedAndEndsBeforeItsModelGoes) {
    const std::vector<ScanCase> cases{
        {"Cleanup",
         [](Fixture& fixture) {
             auto model = std::make_unique<CleanupModel>(fixture.engines, *fixture.app.prefs);
             QFuture<void> scan = model->scan();
             return Started{std::move(model), scan};
         }},
        {"My Clutter",
         [](Fixture& fixture) {
             auto model = std::make_unique<ClutterModel>(fixture.engines, *fixture.app.prefs);
             QFuture<void> scan = model->largeFiles().scan();
             return Started{std::move(model), scan};
         }},
        {"Space Lens",
         [](Fixture& fixture) {
             auto model = std::make_unique<SpaceLensModel>(fixture.engines);
             QFuture<void> scan = model->scan();
             return Started{std::move(model), scan};
         }},
        // The application state goes with its module models, whose scans its run waits for.
        {"Smart Scan",
         [](Fixture& fixture) {
             auto model = fixture.app.make(fixture.engines);
             QFuture<void> run = model->startSmartScan();
             return Started{std::move(model), run};
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Fixture fixture;
        Started started = each.start(fixture);
        // The model is destroyed only once a worker is inside a held scan; earlier there would be
        // nothing to stop.
        ASSERT_TRUE(waitUntil([&] { return fixture.holds->scansEntered > 0; }));

        destroy(started.model, each.name);
        // Every scan saw its stop and ended while its model was still there.
        const int entered = fixture.holds->scansEntered;
        EXPECT_EQ(fixture.holds->scansStopped, entered);
        EXPECT_EQ(fixture.holds->scansEnded, entered);
        // The future must be finished and not canceled: it ran to its end rather than being
        // dropped with the model.
        EXPECT_TRUE(started.work.isFinished());
        EXPECT_FALSE(started.work.isCanceled());
    }
}

struct RemovalCase {
    std::string name;
    // Makes a file, starts its removal and gives the names the Trash holds once it ended.
    std::function<Started(Fixture&)> start;
    std::vector<std::string> trashAfter;
};

TEST(ModelLifetime, ARemovalEndsAndReportsBeforeItsModelGoes) {
    const std::vector<RemovalCase> cases{
        {"Cleanup",
         [](Fixture& fixture) {
             auto model = std::make_unique<CleanupModel>(fixture.engines, *fixture.app.prefs);
             const ferrow::JunkItem item{.url =
                                             fixture.app.home.file("Library/Caches/data.bin", 4096),
                                         .name = "data.bin",
                                         .detail = {},
                                         .size = 4096,
                                         .safety = ferrow::Safety::safe,
                                         .ruleID = "caches",
                                         .action = ferrow::CleanAction::trash(),
                                         .modified = std::nullopt};
             QFuture<void> clean(model->clean({item}, "Cleanup"));
             return Started{std::move(model), clean};
         },
         {"data.bin"}},
        {"Empty Trash",
         [](Fixture& fixture) {
             // Puts one file in the Trash first, so the emptying has something to remove.
             // Afterward the Trash is expected to be empty.
             EXPECT_EQ(fixture.app.trashNewFile("data.bin", 4096, "Space Lens").removedCount, 1);
             auto model = fixture.app.make(fixture.engines);
             QFuture<void> emptying = model->emptyTrash();
             return Started{std::move(model), emptying};
         },
         {}},
    };
    // The job may still run when the model goes, or have ended with its continuation queued.
    for (const bool running : {true, false}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(each.name + (running ? ", running" : ", queued"));
            Fixture fixture;
            Started started = each.start(fixture);
            // Waits until the job is inside the engine before choosing how to let it go.
            ASSERT_TRUE(fixture.holds->removalEntered.wait());
            std::thread release;
            if (running) {
                // Let go once the model is on its way out.
                release = std::thread([holds = fixture.holds] {
                    std::this_thread::sleep_for(50ms);
                    holds->removalReleased.open();
                });
            } else {
                fixture.holds->removalReleased.open();
                // Spins until the removal has returned. The 20 ms sleep that follows leaves its
                // continuation posted but undelivered, and the destructor has to run it.
                while (!fixture.holds->removalEnded) {
                    std::this_thread::sleep_for(1ms);
                }
                // Its continuation is posted right after; nothing delivers it before the model
                // goes.
                std::this_thread::sleep_for(20ms);
            }

            destroy(started.model, each.name);
            if (release.joinable()) {
                release.join();
            }
            EXPECT_TRUE(fixture.holds->removalEnded);
            EXPECT_TRUE(started.work.isFinished());
            EXPECT_FALSE(started.work.isCanceled());
            // After destruction the Trash holds data.bin from the clean, or nothing after the
            // emptying. This shows each removal really finished.
            EXPECT_EQ(fixture.app.home.trashContents(), each.trashAfter);
        }
    }
}

} // namespace
} // namespace brimvale

// A removal counts as running from its start until its items were moved and recorded, whichever
// module started it: quitting waits for exactly that. Real engines over the test home, held at
// gates where they would move the items.
#include "models/AppModel.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PhotosModel.h"
#include "models/modules/SpaceLensModel.h"

#include "app/support/AppFixture.h"
#include "app/support/HeldRemovals.h"
#include "app/support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;

// A photo library whose deletions wait at the gate and then succeed.
class HeldPhotos final : public PhotoEngine {
public:
    // The test waits on entered to know a deletion has begun, then opens release to let it finish.
    Gate entered;
    Gate release;

    ferrow::platform::PhotoAuthorizationStatus authorization() override {
        return ferrow::platform::PhotoAuthorizationStatus::authorized;
    }
    bool requestAccess() override { return true; }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler&,
                                 std::stop_token) override {
        return {};
    }
    // Opens entered, then waits up to 30 seconds on release and reports success either way.
    Result<std::monostate> deleteAssets(const std::vector<std::string>&) override {
        entered.open();
        release.wait(std::chrono::seconds(30));
        return std::monostate{};
    }
    std::optional<QImage> thumbnail(const std::string&, int) override { return std::nullopt; }
};

// The application state over held engines that share one pair of gates.
struct Held {
    // Members are destroyed in reverse order, so the model goes before the engines it was given
    // and the fixture goes last.
    AppFixture app;
    Gate entered;
    Gate release;
    std::shared_ptr<HeldTrashRemovals> trash = std::make_shared<HeldTrashRemovals>();
    std::shared_ptr<HeldCleanups> junk = std::make_shared<HeldCleanups>();
    std::shared_ptr<HeldPhotos> photos = std::make_shared<HeldPhotos>();
    std::unique_ptr<AppModel> model;

    Held() {
        // Every held engine signals and waits on this one pair, so a single wait on entered covers
        // whichever engine a removal reaches.
        trash->entered = junk->entered = photos->entered = entered;
        trash->release = junk->release = photos->release = release;
        EngineServices engines = EngineServices::standard();
        engines.trash = trash;
        engines.junk = junk;
        engines.photos = photos;
        model = app.make(engines);
    }

    // The titles of the history's records, newest first.
    static std::vector<std::string> titles() {
        std::vector<std::string> found;
        // Reads the history through a new standard trash engine, independent of the model's own
        // engines.
        for (const auto& record : TrashEngine::standard()->history()) {
            found.push_back(record.title);
        }
        return found;
    }
};

// A removal to start on a fresh Held; start returns the future the model hands back.
struct RemovalCase {
    std::string name;
    std::function<QFuture<void>(Held&)> start;
    // The title of the record it writes; empty when it writes none.
    std::string recorded;
};

// For each case, the removal counts from the call that starts it, still counts while held at the
// gate with one change signal, and stops counting only after its record is written, with exactly
// two signals in all.
TEST(RunningRemoval, EveryRemovalCountsUntilItsItemsAreRecorded) {
    const std::vector<RemovalCase> cases{
        {"Cleanup",
         [](Held& held) {
             return QFuture<void>(held.model->cleanup().clean(
                 {cacheItem(held.app.home, "app.cache", 4096)}, "Cleanup"));
         },
         "Cleanup"},
        {"Space Lens", [](Held& held) { return QFuture<void>(held.model->lens().trashSelected()); },
         ""},
        {"My Clutter",
         [](Held& held) {
             return QFuture<void>(held.model->clutter().trashSelected(ClutterModel::Tab::large));
         },
         ""},
        {"Leftovers of removed apps",
         [](Held& held) { return QFuture<void>(held.model->apps().removals().trashOrphans()); },
         ""},
        {"App data reset",
         [](Held& held) {
             return QFuture<void>(held.model->apps().removals().removeLeftoversOnly());
         },
         ""},
        {"Photos", [](Held& held) { return QFuture<void>(held.model->photos().deleteSelected()); },
         ""},
        {"Empty Trash",
         [](Held& held) {
             // Emptying the trash needs something in it first; exactly one file is put there.
             EXPECT_EQ(held.app.trashNewFile("old.bin", 4096, "Space Lens").removedCount, 1);
             return held.model->emptyTrash();
         },
         "Emptied Trash"},
        {"Put Back",
         [](Held& held) {
             const auto removal = held.app.trashNewFile("old.bin", 4096, "Space Lens");
             // Put Back restores by the record ID of the file just trashed.
             return QFuture<void>(held.model->putBack(QString::fromStdString(*removal.recordID)));
         },
         ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new Held for each case keeps gates, model and history from carrying over between
        // cases.
        Held held;
        AppModel& model = *held.model;
        QSignalSpy changed(&model, &AppModel::isRemovingChanged);
        // What the history held when the removal stopped counting.
        std::optional<std::vector<std::string>> titlesAtEnd;
        // Captures the history the moment isRemoving turns false; a record written after the flag
        // dropped would be missing from it.
        QObject::connect(&model, &AppModel::isRemovingChanged, [&] {
            if (!model.isRemoving()) {
                titlesAtEnd = Held::titles();
            }
        });

        const QFuture<void> removal = each.start(held);
        // The running flag is set synchronously, before any engine has been entered.
        EXPECT_TRUE(model.isRemoving());
        ASSERT_TRUE(held.entered.wait());
        // Draining queued events first means a change that arrived early would be seen by the
        // checks below.
        drain();
        EXPECT_TRUE(model.isRemoving());
        EXPECT_EQ(changed.count(), 1);

        held.release.open();
        ASSERT_TRUE(waitUntil([&] { return !model.isRemoving(); }));
        EXPECT_TRUE(removal.isFinished());
        EXPECT_EQ(changed.count(), 2);
        ASSERT_TRUE(titlesAtEnd.has_value());
        if (!each.recorded.empty()) {
            ASSERT_FALSE(titlesAtEnd->empty());
            EXPECT_EQ(titlesAtEnd->front(), each.recorded);
        }
    }
}

// Two overlapping removals: the first to end must not clear the running state, so the change count
// stays 1 until the last one ends.
TEST(RunningRemoval, TwoAtOnceCountUntilTheLastEnds) {
    AppFixture app;
    auto junk = std::make_shared<HeldCleanups>();
    auto trash = std::make_shared<HeldTrashRemovals>();
    EngineServices engines = EngineServices::standard();
    engines.junk = junk;
    engines.trash = trash;
    const auto model = app.make(engines);
    QSignalSpy changed(model.get(), &AppModel::isRemovingChanged);

    const QFuture<void> cleaning(
        model->cleanup().clean({cacheItem(app.home, "a.cache", 10)}, "Cleanup"));
    const QFuture<void> trashing(model->lens().trashSelected());
    // Both engines have been entered, so both removals are running before either is released.
    ASSERT_TRUE(junk->entered.wait());
    ASSERT_TRUE(trash->entered.wait());

    trash->release.open();
    ASSERT_TRUE(waitFor(trashing));
    drain();
    EXPECT_TRUE(model->isRemoving());
    EXPECT_EQ(changed.count(), 1);

    junk->release.open();
    ASSERT_TRUE(waitFor(cleaning));
    ASSERT_TRUE(waitUntil([&] { return !model->isRemoving(); }));
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace brimvale

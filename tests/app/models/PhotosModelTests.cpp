// The Photos model over a fake photo library: access, the order scans store in, stopping,
// marks, and what a deletion keeps and drops.
#include "models/Prefs.h"
#include "models/modules/PhotosModel.h"

#include "app/support/Gate.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace brimvale {
namespace {

using ferrow::PhotoGroup;
using ferrow::PhotoItem;
using ferrow::PhotoScanResult;
using ferrow::platform::PhotoAuthorizationStatus;
using testsupport::Gate;
using testsupport::waitFor;
using testsupport::waitUntil;

// The photo library at the platform's edge: a status, answers handed out in the order scans ask,
// each held until its gate opens, and a deletion that succeeds or fails as told.
class FakePhotoEngine final : public PhotoEngine {
public:
    // The gate returned by answer() is a copy of the queued one, and opening it releases the scan.
    // Gate copies therefore share one open state.
    struct Answer {
        PhotoScanResult result;
        Gate gate;
    };

    PhotoAuthorizationStatus authorization() override { return status; }
    bool requestAccess() override {
        // Only an undetermined status changes, to grantTo. Any settled status is kept as it is,
        // and the returned flag follows PhotosModel::grants, so denied and restricted give false.
        if (status == PhotoAuthorizationStatus::notDetermined) {
            status = grantTo;
        }
        return PhotosModel::grants(status);
    }
    PhotoScanResult scan(const ferrow::PhotoScanOptions& options, const ferrow::ProgressHandler&,
                         std::stop_token) override {
        Answer answer;
        {
            // The options are recorded, the scan is counted and the answer is taken under the
            // lock, before waiting. A test can wait on scans to know a scan has started while its
            // gate still holds it, and each scan needs a queued answer.
            const std::lock_guard lock(mutex);
            lastOptions = options;
            ++scans;
            answer = answers.front();
            answers.pop_front();
        }
        // The wait happens outside the lock, so answer() and other scans are not blocked while
        // this one is held.
        answer.gate.wait();
        return answer.result;
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>& ids) override {
        // The ids are recorded even when a failure is returned, so tests can check what was asked
        // for either way.
        deletionGate.wait();
        const std::lock_guard lock(mutex);
        deleted.push_back(ids);
        if (deletionFailure) {
            return Failure{*deletionFailure};
        }
        return std::monostate{};
    }
    std::optional<QImage> thumbnail(const std::string&, int) override { return std::nullopt; }

    // Queues an answer that is given at once, or held until the returned gate opens.
    Gate answer(PhotoScanResult result, bool held = false) {
        Answer answer{std::move(result), {}};
        if (!held) {
            answer.gate.open();
        }
        const std::lock_guard lock(mutex);
        answers.push_back(answer);
        return answer.gate;
    }

    std::atomic<PhotoAuthorizationStatus> status = PhotoAuthorizationStatus::authorized;
    PhotoAuthorizationStatus grantTo = PhotoAuthorizationStatus::authorized;
    std::mutex mutex;
    std::deque<Answer> answers;
    std::atomic<int> scans = 0;
    ferrow::PhotoScanOptions lastOptions;
    // The gate starts open, so deletions finish at once unless a test assigns a fresh, closed
    // Gate().
    Gate deletionGate = [] {
        Gate open;
        open.open();
        return open;
    }();
    std::optional<QString> deletionFailure;
    std::vector<std::vector<std::string>> deleted;
};

PhotoItem photo(const std::string& id, std::int64_t size) {
    PhotoItem item;
    item.id = id;
    item.size = size;
    return item;
}

PhotoGroup set(const std::string& id, PhotoGroup::Kind kind, std::vector<PhotoItem> items,
               const std::string& best) {
    return PhotoGroup{.id = id,
                      .kind = kind,
                      .items = std::move(items),
                      .bestID = best,
                      .reasons = {"Exact copy"}};
}

// Three look-alikes (b best), two exact copies (d best), a screenshot and a blurry photo.
PhotoScanResult library() {
    // Sizes used below: the proposal marks a, c and e, which is 100 + 300 + 50 = 450. Deleting b,
    // e and shot frees 200 + 50 + 10 = 260.
    PhotoScanResult result;
    result.totalCount = 40;
    result.totalBytes = 9'000;
    result.groups = {
        set("sim-b", PhotoGroup::Kind::similar, {photo("a", 100), photo("b", 200), photo("c", 300)},
            "b"),
        set("dup-d", PhotoGroup::Kind::duplicate, {photo("d", 50), photo("e", 50)}, "d"),
    };
    result.screenshots = {photo("shot", 10)};
    result.blurry = {photo("blur", 20)};
    return result;
}

class PhotosModelTest : public testing::Test {
protected:
    // Built lazily so a test can set the engine's status, the preferences or a new engine first.
    // Resetting model_ rebuilds it around the current engine.
    PhotosModel& model() {
        if (!model_) {
            EngineServices engines = EngineServices::standard();
            engines.photos = engine;
            model_ = std::make_unique<PhotosModel>(engines, *prefs);
        }
        return *model_;
    }

    // Scans the fake's next answer to the end.
    void scanned(PhotoScanResult result) {
        // The answer is queued open, so the scan future completes without a gate.
        engine->answer(std::move(result));
        ASSERT_TRUE(waitFor(model().scan()));
    }

    std::shared_ptr<FakePhotoEngine> engine = std::make_shared<FakePhotoEngine>();
    testsupport::TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();
    std::unique_ptr<PhotosModel> model_;
};

TEST_F(PhotosModelTest, ScansOnlyWithFullOrLimitedAccess) {
    const struct {
        PhotoAuthorizationStatus status;
        bool scans;
    } cases[] = {
        {PhotoAuthorizationStatus::notDetermined, false},
        {PhotoAuthorizationStatus::restricted, false},
        {PhotoAuthorizationStatus::denied, false},
        {PhotoAuthorizationStatus::limited, true},
        {PhotoAuthorizationStatus::authorized, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // A new engine and model for each case start the scan count at zero and clear the answers.
        engine = std::make_shared<FakePhotoEngine>();
        model_.reset();
        engine->status = c.status;
        engine->answer(library());
        ASSERT_TRUE(waitFor(model().scan()));
        // Limited access scans like full access. The other statuses leave the phase idle and never
        // call the engine.
        EXPECT_EQ(model().phase().isDone(), c.scans);
        EXPECT_EQ(model().phase().isIdle(), !c.scans);
        EXPECT_EQ(engine->scans.load(), c.scans ? 1 : 0);
    }
}

TEST_F(PhotosModelTest, RequestingAccessStoresTheAnswerAndScansWhenGranted) {
    engine->status = PhotoAuthorizationStatus::notDetermined;
    engine->grantTo = PhotoAuthorizationStatus::limited;
    EXPECT_EQ(model().authorization(), PhotoAuthorizationStatus::notDetermined);
    engine->answer(library());
    // The granted limited status is stored, and the scan it starts uses the queued answer.
    ASSERT_TRUE(waitFor(model().requestAccess()));
    EXPECT_EQ(model().authorization(), PhotoAuthorizationStatus::limited);
    ASSERT_TRUE(waitUntil([&] { return model().phase().isDone(); }));
    EXPECT_EQ(model().result(), library());

    // A denial is stored and starts nothing.
    engine = std::make_shared<FakePhotoEngine>();
    engine->status = PhotoAuthorizationStatus::notDetermined;
    engine->grantTo = PhotoAuthorizationStatus::denied;
    model_.reset();
    // No answer is queued, and none is needed because a denial never calls scan.
    ASSERT_TRUE(waitFor(model().requestAccess()));
    EXPECT_EQ(model().authorization(), PhotoAuthorizationStatus::denied);
    EXPECT_TRUE(model().phase().isIdle());
    EXPECT_EQ(engine->scans.load(), 0);
}

// Scan Again after the library's folder became unreadable (or the consent was withdrawn): the
// old result can be neither shown nor deleted, so it goes with its marks, and the access that
// was read says why.
TEST_F(PhotosModelTest, AScanWithoutAccessAnyMoreDropsTheResultAndStoresTheAccess) {
    for (const PhotoAuthorizationStatus lost :
         {PhotoAuthorizationStatus::restricted, PhotoAuthorizationStatus::denied}) {
        SCOPED_TRACE(static_cast<int>(lost));
        engine = std::make_shared<FakePhotoEngine>();
        model_.reset();
        scanned(library());
        ASSERT_FALSE(model().selected().empty());
        QSignalSpy results(&model(), &PhotosModel::resultChanged);

        // The engine's scan count stays at 1, so the model reads the lost access and drops the old
        // result without asking the engine.
        engine->status = lost;
        ASSERT_TRUE(waitFor(model().scan()));
        EXPECT_EQ(model().authorization(), lost);
        EXPECT_EQ(model().result(), PhotoScanResult{});
        EXPECT_TRUE(model().selected().empty());
        EXPECT_EQ(model().selectedSize(), 0);
        EXPECT_EQ(model().reclaimable(), 0);
        EXPECT_TRUE(model().phase().isIdle());
        EXPECT_EQ(results.count(), 1);
        EXPECT_EQ(engine->scans.load(), 1);

        // Access back: the next scan lists the library again.
        engine->status = PhotoAuthorizationStatus::authorized;
        scanned(library());
        EXPECT_EQ(model().authorization(), PhotoAuthorizationStatus::authorized);
        EXPECT_EQ(model().result(), library());
    }
}

TEST_F(PhotosModelTest, AScanMarksEveryPhotoOfEverySetButItsBestAndReadsTheStrictness) {
    // The strictness preference is read at scan time and passed as similarDistance. The earlier
    // mark on "shot" is replaced by the proposal.
    prefs->set(QStringLiteral("similarStrictness"), 0.3);
    model().setSelected({"shot"});
    scanned(library());
    EXPECT_EQ(model().selected(), (std::set<std::string>{"a", "c", "e"}));
    EXPECT_EQ(model().selectedSize(), 450);
    EXPECT_FLOAT_EQ(engine->lastOptions.similarDistance, 0.3F);
    // 209'715'200 is 200 × 1024 × 1024.
    EXPECT_EQ(engine->lastOptions.largeVideoBytes, 209'715'200);
    EXPECT_EQ(model().reclaimable(), library().reclaimable());

    // A second scan drops the user's own marks and proposes again.
    model().setSelected({"blur", "b"});
    scanned(library());
    EXPECT_EQ(model().selected(), (std::set<std::string>{"a", "c", "e"}));
}

TEST_F(PhotosModelTest, OnlyTheLatestScanStoresItsResult) {
    PhotoScanResult older = library();
    older.totalCount = 1;
    PhotoScanResult newer = library();
    newer.groups.pop_back();
    // Both answers are held. The older scan takes the first answer, so opening second first makes
    // the newer result arrive before the older one.
    const Gate first = engine->answer(older, true);
    const Gate second = engine->answer(newer, true);
    const QFuture<void> firstScan = model().scan();
    ASSERT_TRUE(waitUntil([&] { return engine->scans.load() == 1; }));
    const QFuture<void> secondScan = model().scan();
    ASSERT_TRUE(waitUntil([&] { return engine->scans.load() == 2; }));
    second.open();
    ASSERT_TRUE(waitFor(secondScan));
    first.open();
    ASSERT_TRUE(waitFor(firstScan));
    // Drains queued events, so a late store from the first scan would already have happened. The
    // result still equals newer, whose missing copy set leaves only a and c marked.
    testsupport::drain();
    EXPECT_EQ(model().result(), newer);
    EXPECT_EQ(model().selected(), (std::set<std::string>{"a", "c"}));
    EXPECT_TRUE(model().phase().isDone());
}

TEST_F(PhotosModelTest, StoppingGivesIdleFirstAndThePreviousResultAfterARescan) {
    const Gate held = engine->answer(library(), true);
    QFuture<void> scan = model().scan();
    EXPECT_TRUE(model().phase().isScanning());
    // Cancelling shows idle at once. The answer that arrives later is discarded, so totalCount
    // stays 0.
    model().cancel();
    EXPECT_TRUE(model().phase().isIdle());
    held.open();
    ASSERT_TRUE(waitFor(scan));
    EXPECT_EQ(model().result().totalCount, 0);

    scanned(library());
    const std::int64_t before = model().reclaimable();
    ASSERT_GT(before, 0);
    const Gate rescan = engine->answer(PhotoScanResult{}, true);
    scan = model().scan();
    // During a rescan reclaimable reads 0. Cancelling brings back the previous result and the done
    // phase, and the late empty answer does not replace it.
    EXPECT_EQ(model().reclaimable(), 0);
    model().cancel();
    EXPECT_TRUE(model().phase().isDone());
    EXPECT_EQ(model().reclaimable(), before);
    rescan.open();
    ASSERT_TRUE(waitFor(scan));
    EXPECT_EQ(model().result(), library());
}

TEST_F(PhotosModelTest, KeepOnlyThisMarksTheRestOfItsSetAndLeavesTheBestAlone) {
    scanned(library());
    model().setSelected({"a", "c", "e", "shot"});
    const PhotoGroup lookAlikes = model().result().groups.front();
    // Keeping "c" unmarks it and marks the rest of its set, including the best "b". bestID is not
    // changed, and marks outside the set ("e", "shot") stay.
    model().setKeeper("c", lookAlikes);
    EXPECT_EQ(model().selected(), (std::set<std::string>{"a", "b", "e", "shot"}));
    EXPECT_EQ(model().result().groups.front().bestID, "b");

    // Toggling removes marked ids, and it adds unmarked ones.
    model().toggle("b");
    model().toggle("shot");
    EXPECT_EQ(model().selected(), (std::set<std::string>{"a", "e"}));
}

TEST_F(PhotosModelTest, DeletingExactlyTheMarkedPhotosPrunesSetsAndLists) {
    scanned(library());
    // The best of the look-alikes, the copy's second and the screenshot.
    model().setSelected({"b", "e", "shot"});
    const auto outcome = waitFor(model().deleteSelected());
    ASSERT_TRUE(outcome);
    ASSERT_EQ(engine->deleted.size(), 1U);
    EXPECT_EQ(std::set<std::string>(engine->deleted[0].begin(), engine->deleted[0].end()),
              (std::set<std::string>{"b", "e", "shot"}));
    // Engine deletions go through the library and not the Trash, so there is no recordID.
    EXPECT_EQ(outcome->freed, 260);
    EXPECT_EQ(outcome->removedCount, 3);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_FALSE(outcome->recordID);

    const PhotoScanResult& result = model().result();
    // The look-alikes keep a and c, and their best moves to the first remaining item. The totals
    // are left as scanned.
    ASSERT_EQ(result.groups.size(), 1U); // the copies are down to one and go
    EXPECT_EQ(result.groups[0].items, (std::vector<PhotoItem>{photo("a", 100), photo("c", 300)}));
    EXPECT_EQ(result.groups[0].bestID, "a");
    EXPECT_TRUE(result.screenshots.empty());
    EXPECT_EQ(result.blurry.size(), 1U);
    EXPECT_EQ(result.totalCount, 40);
    EXPECT_EQ(result.totalBytes, 9'000);
    EXPECT_TRUE(model().selected().empty());
    EXPECT_FALSE(model().isDeleting());
    // With "a" now the best, "c" is the look-alike left to propose, and the blurry photo still
    // counts.
    EXPECT_EQ(model().reclaimable(), 300 + 20); // the look-alike left to delete, the blurry photo
}

TEST_F(PhotosModelTest, AFailedDeletionKeepsResultAndMarks) {
    scanned(library());
    // The failure is reported under the path "Photos" with the engine's text, and the result and
    // marks are kept as they were.
    engine->deletionFailure = QStringLiteral("The user declined.");
    const auto marked = model().selected();
    const auto outcome = waitFor(model().deleteSelected());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->freed, 0);
    EXPECT_EQ(outcome->removedCount, 0);
    ASSERT_EQ(outcome->failures.size(), 1U);
    EXPECT_EQ(outcome->failures[0].path, "Photos");
    EXPECT_EQ(outcome->failures[0].reason, "The user declined.");
    EXPECT_EQ(model().selected(), marked);
    EXPECT_EQ(model().result(), library());
    EXPECT_FALSE(model().isDeleting());
}

TEST_F(PhotosModelTest, AScanStartedDuringADeletionWaitsForIt) {
    scanned(library());
    // A closed deletion gate holds the deletion, so the scan started next must wait for it.
    engine->deletionGate = Gate();
    const QFuture<ferrow::CleanOutcome> deletion = model().deleteSelected();
    EXPECT_TRUE(model().isDeleting());
    engine->answer(library());
    const QFuture<void> scan = model().scan();
    // The phase switches to scanning at once, but after draining events the engine still counts
    // only the earlier scan.
    EXPECT_TRUE(model().phase().isScanning());
    testsupport::drain();
    EXPECT_EQ(engine->scans.load(), 1); // only the first scan so far

    engine->deletionGate.open();
    ASSERT_TRUE(waitFor(scan));
    EXPECT_TRUE(deletion.isFinished());
    // Once the deletion ends the waiting scan runs, making the second engine scan.
    EXPECT_EQ(engine->scans.load(), 2);
    EXPECT_TRUE(model().phase().isDone());

    // Stopped while it waits, it never scans.
    engine->deletionGate = Gate();
    model().deleteSelected();
    const QFuture<void> stopped = model().scan();
    // Cancelling while the scan waits for the deletion means it never reaches the engine, and the
    // previous result keeps the phase done.
    model().cancel();
    engine->deletionGate.open();
    ASSERT_TRUE(waitFor(stopped));
    EXPECT_EQ(engine->scans.load(), 2);
    EXPECT_TRUE(model().phase().isDone());
}

} // namespace
} // namespace brimvale

// The Trash figures, Empty Trash and its confirmation, over the real Trash of the test home.
#include "models/AppModel.h"
#include "models/HistoryTexts.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"

#include "core/ByteFormat.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace brimvale {
namespace {

using namespace testsupport;

// The real Trash; a measurement may be held after it was taken, until the test lets it go, and
// emptying may be made to fail as the platform would.
class HeldTrashEngine final : public TrashEngine {
public:
    // measured is opened once the real measurement has been taken. release is then waited on
    // before that measurement is returned.
    struct Hold {
        Gate measured;
        Gate release;
    };

    // Each call takes the next index from the counter, so overlapping calls get distinct holds.
    // The real Trash is measured first; a call with a hold then signals the test and blocks until
    // released. Calls past holds.size() return at once.
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        const std::size_t call = summaries_++;
        auto summary = real_->summary(stop);
        if (call < holds.size()) {
            holds[call].measured.open();
            holds[call].release.wait();
        }
        return summary;
    }
    Result<ferrow::CleanOutcome> empty() override {
        // A non-empty failure text returns a Failure carrying that text without touching the real
        // Trash.
        if (!failure.isEmpty()) {
            return Failure{failure};
        }
        return real_->empty();
    }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        return real_->trash(items, title);
    }
    int putBack(const std::string& recordID) override { return real_->putBack(recordID); }
    std::vector<ferrow::CleanRecord> history() override { return real_->history(); }

    std::vector<Hold> holds; // set before the first measurement
    QString failure;         // set before emptying

private:
    std::shared_ptr<TrashEngine> real_ = TrashEngine::standard();
    // Atomic because overlapping refreshes call summary at the same time, as the first test
    // arranges.
    std::atomic<std::size_t> summaries_{0};
};

// The standard engines with only the Trash engine replaced.
EngineServices withTrash(std::shared_ptr<TrashEngine> trash) {
    EngineServices engines = EngineServices::standard();
    engines.trash = std::move(trash);
    return engines;
}

TEST(TrashRefresh, KeepsTheNewestAnswerWhenTwoOverlap) {
    AppFixture fixture;
    auto engine = std::make_shared<HeldTrashEngine>();
    // The test waits on and opens its own copy while the engine uses the copy in holds, so the two
    // copies have to act as one gate.
    const HeldTrashEngine::Hold hold;
    engine->holds = {hold};
    const auto model = fixture.make(withTrash(engine));

    fixture.trashNewFile("one.bin", 4096, "Space Lens");
    // This first refresh is measurement 0: it counts one item and then blocks in its hold.
    const QFuture<void> older = model->refreshTrash();
    ASSERT_TRUE(hold.measured.wait()); // it saw one item
    fixture.trashNewFile("two.bin", 4096, "Space Lens");
    // The second refresh is measurement 1, has no hold, and finishes first with two items.
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    ASSERT_TRUE(model->trash().has_value());
    EXPECT_EQ(model->trash()->count, 2);

    // The older measurement finishes last and is dropped.
    hold.release.open();
    ASSERT_TRUE(waitFor(older));
    EXPECT_EQ(model->trash()->count, 2);
}

TEST(TrashRefresh, AnEqualMeasurementNotifiesNobodyAndACountChangeDoes) {
    AppFixture fixture;
    const auto model = fixture.make();
    fixture.trashNewFile("one.bin", 4096, "Space Lens");
    QSignalSpy changed(model.get(), &AppModel::trashChanged);
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    // A repeated, equal measurement does not emit trashChanged again. Adding a zero-byte file
    // changes only the count, and that alone notifies.
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    EXPECT_EQ(changed.count(), 1);

    fixture.trashNewFile("empty.txt", 0, "Space Lens");
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    EXPECT_EQ(changed.count(), 2);
}

// Records each question the model asks and replies with answer. activated counts calls of the
// second hook.
struct Confirmation {
    int asked = 0;
    QString message;
    QString informative;
    bool answer = false;
    int activated = 0;

    AppModel::Hooks hooks() {
        return {[this](const QString& title, const QString& text) {
                    ++asked;
                    message = title;
                    informative = text;
                    return answer;
                },
                [this] { ++activated; }};
    }
};

TEST(EmptyTrash, AsksFirstAndRecordsWhatWent) {
    AppFixture fixture;
    Confirmation confirmation;
    const auto model = fixture.make(EngineServices::standard(), confirmation.hooks());
    fixture.trashNewFile("a.bin", 10'000, "Space Lens");
    fixture.trashNewFile("b.bin", 20'000, "Space Lens");
    ASSERT_TRUE(waitFor(model->refreshTrash()));
    const ferrow::TrashBin::Summary before = *model->trash();
    ASSERT_EQ(before.count, 2);

    // Declined: nothing changes.
    ASSERT_TRUE(waitFor(model->confirmEmptyTrash()));
    // Declined: the question was asked once, the second hook ran once, both files are still in the
    // Trash, and no toast is shown.
    EXPECT_EQ(confirmation.asked, 1);
    EXPECT_EQ(confirmation.activated, 1);
    EXPECT_EQ(confirmation.message, "Empty the Trash?");
    EXPECT_EQ(confirmation.informative,
              "2 items \u00B7 " + QString::fromStdString(ferrow::bytesString(before.size)) +
                  " will be deleted for good, on this computer and connected drives. This can't "
                  "be undone.");
    EXPECT_EQ(fixture.home.trashContents(), (std::vector<std::string>{"a.bin", "b.bin"}));
    EXPECT_FALSE(model->toast().has_value());
    // Taken before confirming, so exactly one new record can be checked for afterwards.
    const std::size_t recordsBefore = TrashEngine::standard()->history().size();

    // Confirmed: the Trash is emptied, recorded and reported without Put Back.
    confirmation.answer = true;
    QSignalSpy emptying(model.get(), &AppModel::isEmptyingTrashChanged);
    const QFuture<void> run = model->confirmEmptyTrash();
    // The flag is already set when confirmEmptyTrash returns, before the run finishes. The spy
    // sees it turn on and then off, which makes two changes.
    EXPECT_TRUE(model->isEmptyingTrash());
    ASSERT_TRUE(waitFor(run));
    EXPECT_FALSE(model->isEmptyingTrash());
    EXPECT_EQ(emptying.count(), 2);
    EXPECT_EQ(confirmation.asked, 2);
    EXPECT_TRUE(fixture.home.trashContents().empty());

    const auto history = TrashEngine::standard()->history();
    ASSERT_EQ(history.size(), recordsBefore + 1);
    EXPECT_EQ(history.front().title, "Emptied Trash");
    EXPECT_EQ(history.front().kind, ferrow::CleanRecord::Kind::emptiedTrash);
    EXPECT_EQ(historyTexts::title(history.front()), QStringLiteral("Emptied Trash"));
    EXPECT_EQ(history.front().entries.size(), 2u);

    ASSERT_TRUE(model->toast().has_value());
    EXPECT_EQ(model->toast()->message,
              "Emptied the Trash \u00B7 Freed " +
                  QString::fromStdString(ferrow::bytesString(history.front().totalSize())) +
                  " \u00B7 2 items");
    EXPECT_FALSE(model->toast()->offersPutBack());
    EXPECT_FALSE(model->toast()->isError);
    // The figures are measured again after emptying, so the test waits until the count reads zero.
    ASSERT_TRUE(waitUntil([&] { return model->trash() && model->trash()->count == 0; }));
}

TEST(EmptyTrash, WithoutAMeasurementAsksInGeneralWordsAndAnEmptyTrashSaysSoAlone) {
    AppFixture fixture;
    Confirmation confirmation;
    confirmation.answer = true;
    const auto model = fixture.make(EngineServices::standard(), confirmation.hooks());
    // No refresh came first, so there is no measurement. The question falls back to general words,
    // and the toast carries no size or count.
    ASSERT_TRUE(waitFor(model->confirmEmptyTrash()));
    EXPECT_TRUE(confirmation.informative.startsWith("Everything in the Trash"));
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_EQ(model->toast()->message, "Emptied the Trash");
}

TEST(EmptyTrash, AFailureBecomesAnErrorToastAndEndsTheRun) {
    AppFixture fixture;
    auto engine = std::make_shared<HeldTrashEngine>();
    engine->failure = "The Trash folder is not yours.";
    const auto model = fixture.make(withTrash(engine));
    QSignalSpy disk(model.get(), &AppModel::diskChanged);
    // emptyTrash is called directly, so no confirmation hooks are involved. The engine's failure
    // text becomes the toast message unchanged.
    ASSERT_TRUE(waitFor(model->emptyTrash()));
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_EQ(model->toast()->message, "The Trash folder is not yours.");
    EXPECT_TRUE(model->toast()->isError);
    EXPECT_FALSE(model->toast()->offersPutBack());
    EXPECT_FALSE(model->isEmptyingTrash());
    EXPECT_EQ(disk.count(), 0); // the figures are not refreshed on failure
}

} // namespace
} // namespace brimvale

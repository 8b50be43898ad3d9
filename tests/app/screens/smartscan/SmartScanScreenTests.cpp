// The Smart Scan screen over the real engine and a fixture home, the photo library faked at the
// platform's edge: its phases, the steps ticking, Stop, the figures following the Cleanup
// selection, the module cards and the clean of the safe selection.
#include "WidgetProbe.h"

#include "design/chrome/ModuleIntro.h"
#include "design/progress/Ring.h"
#include "design/progress/ScanningView.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "smartscan/ModuleCard.h"
#include "smartscan/SmartScanFigures.h"
#include "smartscan/SmartScanResults.h"
#include "smartscan/SmartScanScreen.h"
#include "smartscan/SmartScanSteps.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace brimvale {
namespace {

using namespace testsupport;
using ferrow::platform::PhotoAuthorizationStatus;

constexpr std::int64_t MiB = 1'048'576;

// The real junk scan, held until the test lets it go; cleanups may be held too.
class HeldJunk final : public JunkEngine {
public:
    Gate scanGate = opened();
    Gate cleanGate = opened();
    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        const Gate gate = scanGate;
        auto found = real_->scan(options, progress, stop);
        gate.wait();
        return found;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        cleanGate.wait();
        return real_->clean(items, title);
    }
    static Gate opened() {
        Gate gate;
        gate.open();
        return gate;
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

// An empty photo library with the access a test sets.
class Library final : public PhotoEngine {
public:
    std::atomic<PhotoAuthorizationStatus> status = PhotoAuthorizationStatus::authorized;
    PhotoAuthorizationStatus authorization() override { return status; }
    bool requestAccess() override { return false; }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler&,
                                 std::stop_token) override {
        return {};
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>&) override {
        return Failure{QStringLiteral("not here")};
    }
    std::optional<QImage> thumbnail(const std::string&, int) override { return std::nullopt; }
};

struct ScreenFixture {
    AppFixture app;
    std::shared_ptr<HeldJunk> junk = std::make_shared<HeldJunk>();
    std::shared_ptr<Library> photos = std::make_shared<Library>();
    std::unique_ptr<AppModel> state;
    std::unique_ptr<SmartScanScreen> screen;

    ScreenFixture() {
        EngineServices services = EngineServices::standard();
        services.junk = junk;
        services.photos = photos;
        state = app.make(services);
        screen = std::make_unique<SmartScanScreen>(*state);
        prepare(*screen, {1000, 760});
    }
    void click(QAbstractButton* button) const {
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void runToResults() {
        click(screen->intro()->button());
        ASSERT_TRUE(waitUntil([&] { return state->smartPhase().isDone(); }));
        ASSERT_NE(screen->results(), nullptr);
        prepare(*screen, {1000, 760});
    }
};

// Whether the mark's box holds a pixel of the colour.
bool markHas(QWidget& steps, const QRectF& box, const QColor& color) {
    const QImage image = grab(steps);
    for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y) {
        for (int x = static_cast<int>(box.left()); x < static_cast<int>(box.right()); ++x) {
            if (colorDistance(image.pixelColor(x, y), color) < 24) {
                return true;
            }
        }
    }
    return false;
}

TEST(SmartScanScreen, ShowsTheRunsStepsTickingAndStopReturnsToTheIntroAtOnce) {
    ScreenFixture fixture;
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->intro());

    fixture.junk->scanGate = Gate{};
    fixture.click(fixture.screen->intro()->button());
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->scanningPage());
    // Module order, whatever order the steps finish in; only Cleanup is held.
    ASSERT_TRUE(waitUntil([&] {
        return fixture.state->smartSteps().at(Module::applications) &&
               fixture.state->smartSteps().at(Module::performance) &&
               fixture.state->smartSteps().at(Module::clutter) &&
               fixture.state->smartSteps().at(Module::photos);
    }));
    SmartScanSteps* steps = fixture.screen->steps();
    const std::vector<std::pair<Module, bool>> expected{{Module::cleanup, false},
                                                        {Module::photos, true},
                                                        {Module::clutter, true},
                                                        {Module::applications, true},
                                                        {Module::performance, true}};
    EXPECT_EQ(steps->rows(), expected);
    prepare(*fixture.screen, {1000, 760});
    const QColor keep = palette::keep.resolve(false);
    const QColor ink3 = palette::ink3.resolve(false);
    EXPECT_FALSE(markHas(*steps, steps->markRect(0), keep));
    EXPECT_TRUE(markHas(*steps, steps->markRect(0), ink3));
    EXPECT_TRUE(markHas(*steps, steps->markRect(1), keep));
    const auto progress = fixture.screen->scanningView()->progress();
    ASSERT_TRUE(progress && progress->fraction);
    EXPECT_DOUBLE_EQ(*progress->fraction, 0.8);

    fixture.click(fixture.screen->stopButton());
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->intro());
    EXPECT_TRUE(fixture.state->smartPhase().isIdle());
    EXPECT_EQ(steps->rows(), expected);
    EXPECT_TRUE(fixture.state->cleanup().phase().isIdle());

    // The held scan ends in the background and changes nothing on screen.
    fixture.junk->scanGate.open();
    fixture.junk->scanGate = HeldJunk::opened();
    ASSERT_TRUE(waitUntil([&] { return !fixture.state->cleanup().phase().isScanning(); }));
    drain();
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->intro());

    // A new Scan starts with fresh steps and reaches the results.
    // (A step may finish before the click returns, so the run's first store is what counts.)
    std::vector<std::vector<std::pair<Module, bool>>> shown;
    QObject::connect(fixture.state.get(), &AppModel::smartStepsChanged, steps,
                     [&] { shown.push_back(steps->rows()); });
    fixture.click(fixture.screen->intro()->button());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().size(), 5u);
    EXPECT_TRUE(std::ranges::none_of(shown.front(), [](const auto& row) { return row.second; }));
    ASSERT_TRUE(waitUntil([&] { return fixture.state->smartPhase().isDone(); }));
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->results());

    // Scan Again goes back to the progress; the screen follows a run started elsewhere too.
    fixture.click(fixture.screen->results()->scanAgainButton());
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->scanningPage());
    ASSERT_TRUE(waitUntil([&] { return fixture.state->smartPhase().isDone(); }));
}

TEST(SmartScanScreen, FiguresFollowTheCleanupSelectionAndCleanRemovesOnlyTheSafeSelection) {
    ScreenFixture fixture;
    const std::string big = oldCache(fixture.app.home, "bigcache", 3 * MiB);
    const std::string small = oldCache(fixture.app.home, "smallcache", MiB);
    fixture.runToResults();
    SmartScanResults* results = fixture.screen->results();
    const auto& items = fixture.state->cleanup().allItems();
    ASSERT_EQ(items.size(), 2u);
    const std::int64_t total = fixture.state->smartTotalBytes();
    EXPECT_EQ(total, fixture.state->cleanup().totalSize());
    EXPECT_EQ(results->totalText(), bytesText(total));
    EXPECT_EQ(results->figure("Safe to clean now"), bytesText(total));
    EXPECT_EQ(results->figure("Needs your review"), bytesText(0));
    EXPECT_EQ(results->figure("Disk free"), bytesText(fixture.state->disk().available));
    EXPECT_EQ(results->figure("After safe cleanup"),
              bytesText(fixture.state->disk().available + total));
    EXPECT_EQ(results->cleanButton()->text(), "Clean " + bytesText(total));
    EXPECT_EQ(results->card(Module::cleanup)->detail(), "2 items · " + bytesText(total) + " safe");
    // The ring is all Cleanup.
    const auto& fractions = results->ring()->fractions();
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_DOUBLE_EQ(fractions[0].first, 1.0);

    // Unchecking the big cache moves its size from safe to review; the total stays.
    std::int64_t bigSize = 0;
    for (const auto& item : items) {
        if (item.url == big) {
            bigSize = item.size;
        }
    }
    fixture.state->cleanup().setChecked(big, false);
    EXPECT_EQ(results->figure("Safe to clean now"), bytesText(total - bigSize));
    EXPECT_EQ(results->figure("Needs your review"), bytesText(bigSize));
    EXPECT_EQ(results->totalText(), bytesText(total));
    EXPECT_EQ(results->card(Module::cleanup)->value(), bytesText(total));

    // Clean is off while the removal runs, then what was removed leaves the figures.
    fixture.junk->cleanGate = Gate{};
    fixture.click(results->cleanButton());
    EXPECT_FALSE(results->cleanButton()->isEnabled());
    fixture.junk->cleanGate.open();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    EXPECT_TRUE(fixture.state->toast()->message.startsWith("Moved "));
    EXPECT_TRUE(fixture.state->toast()->message.endsWith(" to the Trash · 1 item"));
    EXPECT_FALSE(std::filesystem::exists(small));
    EXPECT_TRUE(std::filesystem::exists(big));
    EXPECT_EQ(results->totalText(), bytesText(bigSize));
    EXPECT_EQ(results->cleanButton()->text(), "Clean " + bytesText(0));
    EXPECT_FALSE(results->cleanButton()->isEnabled());
    EXPECT_EQ(fixture.screen->currentWidget(), results);
}

// A large old installer in Downloads is found by Cleanup and by My Clutter: each card tells what
// its module found, the total and the review figure count the file once.
TEST(SmartScanScreen, AFileTwoModulesFoundCountsOnceInTheTotalAndTheReview) {
    ScreenFixture fixture;
    fixture.app.prefs->set(QStringLiteral("largeFileMB"), 2);
    const std::string installer = fixture.app.home.file("Downloads/setup.iso", 3 * MiB);
    ferrow::testsupport::setTimes(installer,
                                  std::chrono::system_clock::now() - std::chrono::hours(24 * 400));
    fixture.runToResults();
    const auto& cleanup = fixture.state->cleanup();
    const auto& large = fixture.state->clutter().largeFiles().files();
    ASSERT_EQ(cleanup.allItems().size(), 1u);
    ASSERT_EQ(cleanup.allItems()[0].url, installer);
    ASSERT_EQ(large.size(), 1u);
    ASSERT_EQ(large[0].url, installer);
    std::int64_t safe = 0;
    for (const auto& item : cleanup.safeSelectionItems()) {
        safe += item.size;
    }

    SmartScanResults* results = fixture.screen->results();
    EXPECT_EQ(fixture.state->smartTotalBytes(), cleanup.totalSize());
    EXPECT_EQ(results->totalText(), bytesText(cleanup.totalSize()));
    EXPECT_EQ(results->figure("Needs your review"), bytesText(cleanup.totalSize() - safe));
    EXPECT_EQ(results->card(Module::clutter)->value(), bytesText(large[0].size));
    EXPECT_EQ(results->card(Module::cleanup)->value(), bytesText(cleanup.totalSize()));
    // The ring gives the file to Cleanup, counted first.
    const auto& fractions = results->ring()->fractions();
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_DOUBLE_EQ(fractions[0].first, 1.0);
    EXPECT_DOUBLE_EQ(fractions[2].first, 0.0);
}

TEST(SmartScanScreen, CardsOpenTheirModulesAndPhotosAsksForFullAccess) {
    ScreenFixture fixture;
    fixture.photos->status = PhotoAuthorizationStatus::limited;
    fixture.runToResults();
    EXPECT_EQ(fixture.state->smartSteps().size(), 4u);
    SmartScanResults* results = fixture.screen->results();
    EXPECT_EQ(results->card(Module::photos)->value(), "—");
    EXPECT_EQ(results->card(Module::photos)->detail(),
              "Let Brimvale read your Pictures folder? · Nothing leaves this computer");
    EXPECT_EQ(results->card(Module::spaceLens)->detail(),
              "used on this disk · see what takes space");
    EXPECT_EQ(results->card(Module::spaceLens)->value(),
              bytesText(fixture.state->disk().total - fixture.state->disk().available));
    // Nothing found: an empty ring, 0 bytes in the middle and Clean off.
    EXPECT_EQ(results->totalText(), bytesText(0));
    for (const auto& [share, color] : results->ring()->fractions()) {
        EXPECT_EQ(share, 0.0);
    }
    EXPECT_FALSE(results->cleanButton()->isEnabled());

    for (const Module module : {Module::cleanup, Module::photos, Module::clutter,
                                Module::applications, Module::performance, Module::spaceLens}) {
        fixture.state->setSelection(Module::smartScan);
        fixture.click(results->card(module));
        EXPECT_EQ(fixture.state->selection(), module);
    }
    fixture.state->setSelection(Module::smartScan);
    fixture.click(results->reviewButton());
    EXPECT_EQ(fixture.state->selection(), Module::cleanup);

    // Full access later shows the library's figures on the next change.
    fixture.photos->status = PhotoAuthorizationStatus::authorized;
    results->refresh();
    EXPECT_EQ(results->card(Module::photos)->detail(), "0 look-alike sets · 0 duplicates");
}

TEST(SmartScanFigures, RingSharesAddUpToOneAndNeverDivideByZero) {
    const struct {
        SmartScanFigures figures;
        double sum;
    } cases[] = {
        {{}, 0.0},
        {{.distinct = {.cleanup = 1}}, 1.0},
        {{.distinct = {.cleanup = 300, .photos = 200, .largeFiles = 400, .leftovers = 100}}, 1.0},
        // The modules found more than the total: the shares count each file once.
        {{.cleanupTotal = 300, .largeTotal = 300, .distinct = {.cleanup = 300}}, 1.0},
    };
    for (const auto& c : cases) {
        double sum = 0;
        for (const auto& [share, color] : c.figures.ringFractions()) {
            sum += share;
        }
        EXPECT_NEAR(sum, c.sum, 1e-12);
    }
    const SmartScanFigures reviewed{
        .cleanupTotal = 100, .distinct = {.cleanup = 100}, .safeSize = 150};
    EXPECT_EQ(reviewed.needsReview(), 0);
}

// A detail line too long for its card gives up its trailing parts before any word is cut, and the
// whole line stays in the tool tip.
TEST(ModuleCardDetail, DropsTrailingPartsBeforeElidingAndKeepsTheWholeLineInTheToolTip) {
    const QString detail = QStringLiteral("used on this disk \u00B7 see what takes space");
    struct Case {
        int width;
        QString shown;
    };
    const std::vector<Case> cases{
        {900, detail},
        {420, QStringLiteral("used on this disk")},
    };
    for (const auto& each : cases) {
        ModuleCard card(Module::spaceLens);
        card.setTexts(QStringLiteral("235.81 GB"), detail);
        card.resize(each.width, card.sizeHint().height());
        EXPECT_EQ(card.shownDetail(), each.shown) << each.width;
        EXPECT_EQ(card.toolTip(), detail);
    }
    // Narrower still, what is left is elided rather than cut.
    ModuleCard narrow(Module::spaceLens);
    narrow.setTexts(QStringLiteral("235.81 GB"), detail);
    narrow.resize(260, narrow.sizeHint().height());
    EXPECT_TRUE(narrow.shownDetail().endsWith(QChar(0x2026))) << narrow.shownDetail().toStdString();
}

} // namespace
} // namespace brimvale

// The Cleanup model after a scan: what it checks, the rule boxes, and cleanups over the real
// engine (the Trash of the test home), with items the tools fail to remove.
#include "models/modules/CleanupModel.h"

#include "models/AppModel.h"
#include "models/Prefs.h"

#include "app/support/AppFixture.h"
#include "app/support/FixtureHome.h"
#include "app/support/Gate.h"
#include "app/support/JunkFixture.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>
#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;

constexpr std::int64_t MiB = 1'048'576;

// The real junk engine with extra results after the scanned ones (items the fixture home cannot
// produce: review finds, tool removals, protected paths); a cleanup may be held until the test
// lets it go.
class WrappedJunkEngine final : public JunkEngine {
public:
    std::vector<ferrow::JunkRuleResult> extra;
    std::optional<Gate> holdClean;
    // Runs on the worker once the cleanup has removed the items.
    std::function<void()> afterClean;

    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        auto results = real_->scan(options, progress, std::move(stop));
        results.insert(results.end(), extra.begin(), extra.end());
        return results;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        if (holdClean) {
            holdClean->wait();
        }
        auto outcome = real_->clean(items, title);
        if (afterClean) {
            afterClean();
        }
        return outcome;
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

ferrow::JunkItem item(std::string url, ferrow::Safety safety,
                      ferrow::CleanAction action = ferrow::CleanAction::trash(),
                      std::int64_t size = MiB) {
    return {.url = std::move(url),
            .name = "item",
            .detail = {},
            .size = size,
            .safety = safety,
            .ruleID = "extra",
            .action = std::move(action),
            .modified = std::nullopt};
}

ferrow::JunkRuleResult rule(std::string id, std::vector<ferrow::JunkItem> items,
                            bool accessDenied = false) {
    ferrow::JunkRuleResult result;
    result.rule.id = std::move(id);
    result.rule.title = result.rule.id;
    result.rule.group = ferrow::JunkGroup::developer;
    result.items = std::move(items);
    result.accessDenied = accessDenied;
    return result;
}

struct Fixture {
    FixtureHome home;
    TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();
    std::shared_ptr<WrappedJunkEngine> engine = std::make_shared<WrappedJunkEngine>();
    std::unique_ptr<CleanupModel> model;

    Fixture() {
        EngineServices services = EngineServices::standard();
        services.junk = engine;
        model = std::make_unique<CleanupModel>(services, *prefs);
    }
    void scan() { ASSERT_TRUE(waitFor(model->scan())); }
    ferrow::CleanOutcome clean(std::vector<ferrow::JunkItem> items) {
        const auto outcome = waitFor(model->clean(std::move(items), "Cleanup"));
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ferrow::CleanOutcome{});
    }
    std::set<std::string> listed() const {
        std::set<std::string> paths;
        for (const auto& each : model->allItems()) {
            paths.insert(each.url);
        }
        return paths;
    }
};

TEST(CleanupSelection, AScanChecksTheSafeItemsAndARescanForgetsTheUsersMarks) {
    Fixture fixture;
    const std::string cache = oldCache(fixture.home, "com.some.app", MiB);
    const std::string review = fixture.home.file("review.bin", MiB);
    fixture.engine->extra = {rule("extra", {item(review, ferrow::Safety::review)})};
    fixture.scan();
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{cache});
    ASSERT_TRUE(fixture.model->focusedRule().has_value());
    EXPECT_EQ(*fixture.model->focusedRule(), fixture.model->results().front().rule.id);

    // The user swaps the marks and looks at the last rule; a rescan checks the safe item again,
    // unchecks the review one and keeps the rule in view, as it is found again.
    fixture.model->setSelected({review});
    fixture.model->setFocusedRule("extra");
    fixture.scan();
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{cache});
    EXPECT_EQ(fixture.model->focusedRule(), std::optional<std::string>("extra"));

    // A rescan that no longer finds the focused rule focuses the first one.
    fixture.engine->extra.clear();
    fixture.scan();
    EXPECT_EQ(fixture.model->focusedRule(),
              std::optional<std::string>(fixture.model->results().front().rule.id));
}

TEST(CleanupSelection, NothingFoundLeavesNothingCheckedOrFocused) {
    Fixture fixture;
    fixture.scan();
    EXPECT_TRUE(fixture.model->phase().isDone());
    EXPECT_TRUE(fixture.model->results().empty());
    EXPECT_TRUE(fixture.model->selected().empty());
    EXPECT_FALSE(fixture.model->focusedRule().has_value());
}

TEST(CleanupSelection, RuleBoxesAndToggling) {
    Fixture fixture;
    const auto result =
        rule("r", {item("/a", ferrow::Safety::review), item("/b", ferrow::Safety::review)});
    const auto none = rule("empty", {}, true);
    fixture.engine->extra = {result, none};
    fixture.scan();

    struct Case {
        std::set<std::string> selected;
        std::optional<bool> state;
        std::set<std::string> afterToggle;
    };
    const std::vector<Case> cases = {
        {{}, false, {"/a", "/b"}},
        {{"/a"}, std::nullopt, {"/a", "/b"}},
        {{"/a", "/b"}, true, {}},
    };
    for (const Case& each : cases) {
        fixture.model->setSelected(each.selected);
        EXPECT_EQ(fixture.model->ruleState(result), each.state);
        fixture.model->toggleRule(result);
        EXPECT_EQ(fixture.model->selected(), each.afterToggle);
    }
    // A rule without items reads unchecked and toggling it changes nothing.
    fixture.model->setSelected({"/a"});
    EXPECT_EQ(fixture.model->ruleState(none), false);
    fixture.model->toggleRule(none);
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{"/a"});
}

TEST(CleanupSelection, TheSmartScanCleansOnlyCheckedSafeItemsWithoutAPassword) {
    Fixture fixture;
    fixture.engine->extra = {
        rule("r", {item("/safe", ferrow::Safety::safe), item("/review", ferrow::Safety::review),
                   item("/admin", ferrow::Safety::safe, ferrow::CleanAction::adminDelete()),
                   item("/unchecked", ferrow::Safety::safe)})};
    fixture.scan();
    fixture.model->setSelected({"/safe", "/review", "/admin"});
    std::vector<std::string> paths;
    for (const auto& each : fixture.model->safeSelectionItems()) {
        paths.push_back(each.url);
    }
    EXPECT_EQ(paths, std::vector<std::string>{"/safe"});
    EXPECT_EQ(fixture.model->selectedSize(), 3 * MiB);
}

// Only the given items are removed; what went leaves the results and the selection, a rule left
// without items leaves the list, and what failed stays listed and checked. The Docker prune and
// the simulator deletion fail here (no tools), and their items stay although no file of theirs
// exists at their paths.
TEST(CleanupClean, DropsWhatWentAndKeepsWhatFailed) {
    Fixture fixture;
    const std::string first = oldCache(fixture.home, "com.first.app", MiB);
    const std::string second = oldCache(fixture.home, "com.second.app", 2 * MiB);
    const std::string guarded = fixture.home.file(".ssh/known_hosts", 100);
    const auto docker =
        item("/docker/prune", ferrow::Safety::review, ferrow::CleanAction::dockerPrune());
    const auto simulator =
        item(fixture.home.path("Library/Developer/CoreSimulator/Devices/"
                               "0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F"),
             ferrow::Safety::review,
             ferrow::CleanAction::deleteSimulator("0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F"));
    fixture.engine->extra = {
        rule("extra", {item(guarded, ferrow::Safety::safe), docker, simulator}),
        rule("refused", {}, true)};
    fixture.scan();
    ASSERT_EQ(fixture.listed(),
              (std::set<std::string>{first, second, guarded, docker.url, simulator.url}));
    const std::string cacheRule = fixture.model->results().front().rule.id;
    std::int64_t firstSize = 0;
    for (const auto& each : fixture.model->allItems()) {
        if (each.url == first) {
            firstSize = each.size;
        }
    }
    fixture.model->setFocusedRule(cacheRule);

    // Everything but the second cache is cleaned.
    std::vector<ferrow::JunkItem> chosen;
    for (const auto& each : fixture.model->allItems()) {
        if (each.url != second) {
            chosen.push_back(each);
        }
    }
    fixture.model->setSelected({first, second, guarded, docker.url, simulator.url});
    QSignalSpy cleaning(fixture.model.get(), &CleanupModel::isCleaningChanged);
    const auto outcome = fixture.clean(chosen);

    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, firstSize);
    EXPECT_EQ(outcome.failures.size(), 3U);
    EXPECT_EQ(fixture.listed(),
              (std::set<std::string>{second, guarded, docker.url, simulator.url}));
    EXPECT_EQ(fixture.model->selected(),
              (std::set<std::string>{second, guarded, docker.url, simulator.url}));
    EXPECT_EQ(cleaning.count(), 2);
    EXPECT_FALSE(fixture.model->isCleaning());
    // The refused rule stays without items; the focus is left alone.
    EXPECT_TRUE(std::ranges::any_of(fixture.model->results(),
                                    [](const auto& each) { return each.rule.id == "refused"; }));
    EXPECT_EQ(fixture.model->focusedRule(), std::optional<std::string>(cacheRule));

    // Cleaning the last cache of its rule removes the rule; the focus still names it.
    fixture.clean({fixture.model->allItems().front()});
    EXPECT_FALSE(fixture.listed().contains(second));
    EXPECT_FALSE(std::ranges::any_of(fixture.model->results(),
                                     [&](const auto& each) { return each.rule.id == cacheRule; }));
    EXPECT_EQ(fixture.model->focusedRule(), std::optional<std::string>(cacheRule));
}

// Junk put back is listed again without a scan phase; it stays unchecked although it is safe,
// and what the user had checked stays checked.
TEST(CleanupClean, PutBackListsTheJunkAgainUncheckedAndKeepsTheChecks) {
    AppFixture fixture;
    const std::string first = oldCache(fixture.home, "com.first.app", MiB);
    const std::string second = oldCache(fixture.home, "com.second.app", 2 * MiB);
    const std::string third = oldCache(fixture.home, "com.third.app", 3 * MiB);
    auto app = fixture.make();
    CleanupModel& model = app->cleanup();
    ASSERT_TRUE(waitFor(model.scan()));
    const auto listed = [&model] {
        std::set<std::string> paths;
        for (const auto& each : model.allItems()) {
            paths.insert(each.url);
        }
        return paths;
    };
    ASSERT_EQ(listed(), (std::set<std::string>{first, second, third}));
    std::vector<ferrow::JunkItem> chosen;
    for (const auto& each : model.allItems()) {
        if (each.url == first) {
            chosen.push_back(each);
        }
    }
    const auto outcome = waitFor(model.clean(chosen, "Cleanup"));
    ASSERT_TRUE(outcome && outcome->recordID);
    ASSERT_EQ(listed(), (std::set<std::string>{second, third}));
    model.setChecked(third, false);

    QSignalSpy phases(&model, &CleanupModel::phaseChanged);
    ASSERT_EQ(waitFor(app->putBack(QString::fromStdString(*outcome->recordID))), 1);
    ASSERT_TRUE(waitUntil([&] { return listed().contains(first); }));
    EXPECT_EQ(listed(), (std::set<std::string>{first, second, third}));
    EXPECT_EQ(model.selected(), std::set<std::string>{second});
    EXPECT_EQ(phases.count(), 0);
    EXPECT_TRUE(model.phase().isDone());
}

TEST(CleanupClean, ItemsGoneBeforeTheCleanupAreDroppedToo) {
    Fixture fixture;
    const std::string cache = oldCache(fixture.home, "com.some.app", MiB);
    fixture.scan();
    std::filesystem::remove_all(cache);
    const auto outcome = fixture.clean(fixture.model->allItems());
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(fixture.model->results().empty());
    EXPECT_TRUE(fixture.model->selected().empty());
}

// The list follows what the removal says went, not what the disk holds a moment later: a cache
// its application writes again at once is a new item, unchecked until the next scan finds it.
TEST(CleanupClean, AnItemWrittenAgainRightAfterItWentLeavesTheList) {
    Fixture fixture;
    const std::string cache = oldCache(fixture.home, "com.busy.app", MiB);
    const std::string kept = oldCache(fixture.home, "com.kept.app", MiB);
    fixture.scan();
    fixture.engine->afterClean = [&] { fixture.home.file("Library/Caches/com.busy.app/new", 1); };
    std::vector<ferrow::JunkItem> chosen;
    for (const auto& each : fixture.model->allItems()) {
        if (each.url == cache) {
            chosen.push_back(each);
        }
    }
    const auto outcome = fixture.clean(chosen);
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_TRUE(std::filesystem::exists(cache));
    EXPECT_EQ(fixture.listed(), std::set<std::string>{kept});
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{kept});
}

TEST(CleanupClean, IsCleaningUntilTheRemovalEnds) {
    Fixture fixture;
    const std::string cache = oldCache(fixture.home, "com.some.app", MiB);
    fixture.scan();
    fixture.engine->holdClean.emplace();
    const auto cleaning = fixture.model->clean(fixture.model->allItems(), "Cleanup");
    EXPECT_TRUE(fixture.model->isCleaning());
    // The user may go on checking while it runs.
    fixture.model->setSelected({});
    drain();
    EXPECT_TRUE(fixture.model->isCleaning());
    EXPECT_EQ(fixture.listed(), std::set<std::string>{cache});
    fixture.engine->holdClean->open();
    ASSERT_TRUE(waitFor(cleaning).has_value());
    EXPECT_FALSE(fixture.model->isCleaning());
    EXPECT_TRUE(fixture.listed().empty());
    EXPECT_EQ(fixture.home.trashContents(), std::vector<std::string>{"com.some.app"});
}

} // namespace
} // namespace brimvale

// The Cleanup screen: a table of 100,000 found items (made up and fed through a wrapping engine),
// and a real junk scan over a generated home while the screen shows it.
#include "Latency.h"

#include "BenchState.h"

#include "TreeGenerator.h"
#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "cleanup/JunkItemTable.h"
#include "cleanup/JunkItemTableModel.h"
#include "common/CheckTableView.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/kit/ManualScheduler.h"
#include "models/modules/CleanupModel.h"
#include "platform/Environment.h"

#include <QHeaderView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace brimvale::bench {
namespace {

// An application state over temporary settings and the given junk engine.
struct State : BenchState {
    explicit State(std::shared_ptr<JunkEngine> junk) : BenchState(withJunk(std::move(junk))) {}
    static EngineServices withJunk(std::shared_ptr<JunkEngine> junk) {
        EngineServices engines = EngineServices::standard();
        engines.junk = std::move(junk);
        return engines;
    }
};

constexpr int foundItems = 100'000;
constexpr double tableGoal = 100;
constexpr double gapGoal = 50;

// The real engine, but a scan answers with `count` made-up caches in one rule (after the real
// scan, so the time a scan takes stays real).
class SyntheticJunkEngine final : public JunkEngine {
public:
    explicit SyntheticJunkEngine(int count) : count_(count) {}

    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        real_->scan(options, progress, std::move(stop));
        ferrow::JunkRuleResult result;
        result.rule.id = "user-caches";
        result.rule.title = "App caches";
        result.rule.group = ferrow::JunkGroup::caches;
        std::mt19937_64 random(7);
        const auto now = std::chrono::system_clock::now();
        result.items.reserve(static_cast<std::size_t>(count_));
        for (int i = 0; i < count_; ++i) {
            ferrow::JunkItem item;
            item.name = "cache-" + std::to_string(random() % 1'000'000) + ".bin";
            item.url = "/home/user/.cache/app" + std::to_string(i % 97) + "/" + item.name + "-" +
                       std::to_string(i);
            item.detail = "~/.cache/app" + std::to_string(i % 97);
            item.size = static_cast<std::int64_t>(random() % 500'000'000);
            item.safety = i % 5 == 0 ? ferrow::Safety::review : ferrow::Safety::safe;
            item.ruleID = result.rule.id;
            item.modified = now - std::chrono::hours(random() % 5000);
            result.items.push_back(std::move(item));
        }
        std::ranges::sort(result.items,
                          [](const auto& a, const auto& b) { return a.size > b.size; });
        return {std::move(result)};
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        return real_->clean(items, title);
    }

private:
    int count_;
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

void largeTable(std::vector<Figure>& figures) {
    State state(std::make_shared<SyntheticJunkEngine>(foundItems));
    CleanupModel& cleanup = state.app->cleanup();
    const auto scanned = cleanup.scan();
    spinUntil([&] { return scanned.isFinished(); });
    const auto items = cleanup.itemsOf(cleanup.results().front().rule.id);

    // What the first table of the process pays once (fonts, the icon theme, the file types) is
    // paid here, by a table of one item, so the figures below are the table's own.
    const double warming = timed([&] {
        JunkItemTable first(cleanup, std::make_shared<const std::vector<ferrow::JunkItem>>(
                                         items->begin(), items->begin() + 1));
        first.setAttribute(Qt::WA_DontShowOnScreen);
        first.resize(760, 600);
        first.show();
        first.repaint();
    });
    std::printf("  (first table of the process, one item: %.1f ms)\n", warming);

    std::unique_ptr<JunkItemTable> table;
    figures.push_back({QStringLiteral("build the item table (100000 items, shown)"), timed([&] {
                           table = std::make_unique<JunkItemTable>(cleanup, items);
                           table->setAttribute(Qt::WA_DontShowOnScreen);
                           table->resize(760, 600);
                           table->show();
                           table->repaint();
                       }),
                       tableGoal});
    QHeaderView* header = table->view()->horizontalHeader();
    const auto sortBy = [&](int column, Qt::SortOrder order) {
        return timed([&] {
            header->setSortIndicator(column, order);
            table->repaint();
        });
    };
    figures.push_back({QStringLiteral("sort by size, smallest first"),
                       sortBy(JunkItemTableModel::size, Qt::AscendingOrder), tableGoal});
    figures.push_back({QStringLiteral("sort by size, largest first"),
                       sortBy(JunkItemTableModel::size, Qt::DescendingOrder), tableGoal});
    figures.push_back({QStringLiteral("sort by name (first time: collation keys)"),
                       sortBy(JunkItemTableModel::name, Qt::AscendingOrder), tableGoal});
    figures.push_back({QStringLiteral("sort by name, reversed"),
                       sortBy(JunkItemTableModel::name, Qt::DescendingOrder), tableGoal});
    figures.push_back({QStringLiteral("check one item"), timed([&] {
                           table->model()->toggle(0);
                           table->repaint();
                       }),
                       tableGoal});
}

// The whole screen while a scan of the generated home runs and its results arrive.
void scanGaps(std::vector<Figure>& figures, std::shared_ptr<JunkEngine> engine,
              const QString& what) {
    State state(std::move(engine));
    CleanupScreen screen(*state.app);
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(1000, 720);
    screen.show();
    // The introduction is on screen before anyone can press Scan: its first paint (and what the
    // process pays once for its first paint) is not part of the scan.
    screen.repaint();
    LoopGaps gaps;
    gaps.start();
    state.app->cleanup().scan();
    spinUntil([&] { return state.app->cleanup().phase().isDone(); });
    // The results page is laid out and painted at the next turns of the loop.
    spinUntil([&, until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)] {
        return std::chrono::steady_clock::now() > until;
    });
    gaps.stop();
    figures.push_back({what, gaps.largestMilliseconds(), gapGoal});
}

void realScan(std::vector<Figure>& figures) {
    const GeneratedHome home(60'000, 0.01, 3);
    scanGaps(figures, JunkEngine::standard(),
             QStringLiteral("largest tick gap, real scan of a 60000-file home"));
    scanGaps(figures, std::make_shared<SyntheticJunkEngine>(foundItems),
             QStringLiteral("largest tick gap, same scan answering 100000 items"));
}

} // namespace

void addCleanupScenarios(std::vector<Scenario>& scenarios) {
    scenarios.push_back({QStringLiteral("cleanup: item table"), largeTable});
    scenarios.push_back({QStringLiteral("cleanup: scanning"), realScan});
}

} // namespace brimvale::bench

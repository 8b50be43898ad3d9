// The My Clutter screen: a Large & Old result of 100,000 files (made up and fed through a
// wrapping engine) listed, filtered, sorted and checked; and the whole screen while a real
// duplicate scan of a generated tree runs. BRIMVALE_CLUTTER_TREE_FILES sets the tree's size:
// 100000 files unless set; 400000 gives the full-size home (a few GB more, about a minute more to
// write here).
#include "Latency.h"

#include "BenchState.h"

#include "TreeGenerator.h"
#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterRemovals.h"
#include "clutter/ClutterScreen.h"
#include "clutter/ClutterTable.h"
#include "clutter/ClutterTableModel.h"
#include "clutter/LargeFilesPane.h"
#include "common/CheckTableView.h"
#include "design/results/CheckAllPair.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/kit/ManualScheduler.h"
#include "models/modules/ClutterModel.h"
#include "platform/Environment.h"

#include <QHeaderView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace brimvale::bench {
namespace {

// The number of files the synthetic engine makes up; the figure labels below spell out 100000 as
// fixed text, so a change here leaves them saying the old count.
constexpr int foundFiles = 100'000;
// Goals in milliseconds that main compares each figure against: 100 for a single table action from
// call to repaint, 50 for the largest gap `LoopGaps` sees between turns of the event loop.
constexpr double tableGoal = 100;
constexpr double gapGoal = 50;

// The real finders, but the Large & Old scan answers `count` made-up files of every kind.
class SyntheticClutterEngine final : public ClutterEngine {
public:
    explicit SyntheticClutterEngine(int count) : count_(count) {}

    // Ignores the options, progress and stop token and builds `count_` files from a fixed seed
    // (11). Names, sizes and extensions repeat from run to run; the times are offsets from the
    // current clock.
    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions&,
                                         const ferrow::ProgressHandler&, std::stop_token) override {
        static const char* const extensions[] = {"mov", "jpg", "flac", "zip", "pdf", "iso", "dat"};
        std::mt19937_64 random(11);
        const auto now = std::chrono::system_clock::now();
        std::vector<ferrow::ClutterFile> files;
        files.reserve(static_cast<std::size_t>(count_));
        for (int i = 0; i < count_; ++i) {
            // Modified up to 19,999 hours back; accessed adds 0 to 1,999 hours, so a file is never
            // last opened before it was modified.
            const auto modified = now - std::chrono::hours(random() % 20'000);
            // Folder is i % 211 and the name carries i, so paths are unique; e.g. i = 500 gives
            // folder78/file-500 plus one of the seven extensions. Each size is 104,857,600 bytes
            // (100 MiB) plus up to just under 5,000,000,000.
            files.push_back(
                {.url = "/home/user/folder" + std::to_string(i % 211) + "/file-" +
                        std::to_string(i) + "." + extensions[random() % 7],
                 .size = 104'857'600 + static_cast<std::int64_t>(random() % 5'000'000'000),
                 .modified = modified,
                 .accessed = modified + std::chrono::hours(random() % 2'000)});
        }
        // Largest first, so `front()` in the warm-up below is the largest made-up file.
        std::ranges::sort(files, [](const auto& a, const auto& b) { return a.size > b.size; });
        return {std::move(files), {}};
    }
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>& roots,
                                       std::int64_t minimumSize,
                                       const std::vector<std::string>& exclusions,
                                       const ferrow::ProgressHandler& progress,
                                       std::stop_token stop) override {
        // Duplicates, downloads and eviction go to the real engine, so the duplicate scan scenario
        // exercises real work.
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
    int count_;
    std::shared_ptr<ClutterEngine> real_ = ClutterEngine::standard();
};

// Standard engine services with only the clutter engine replaced.
EngineServices withFinders(std::shared_ptr<ClutterEngine> finders) {
    EngineServices engines = EngineServices::standard();
    engines.clutter = std::move(finders);
    return engines;
}

void largeTable(std::vector<Figure>& figures) {
    // The scan finishes before any widget is built, so the table figures below exclude the scan
    // itself.
    BenchState state(withFinders(std::make_shared<SyntheticClutterEngine>(foundFiles)));
    ClutterModel& clutter = state.app->clutter();
    const auto scanned = clutter.largeFiles().scan();
    spinUntil([&] { return scanned.isFinished(); });

    // What the first table of the process pays once (fonts, the icon theme, the file types) is
    // paid here, by a table of one file, so the figures below are the page's own.
    const double warming = timed([&] {
        // A one-file table built from the scan's largest file; it is destroyed when the lambda
        // returns.
        ClutterTable first(clutter, {clutter.largeFiles().files().front()},
                           FileActions::standard());
        first.setAttribute(Qt::WA_DontShowOnScreen);
        first.resize(1000, 600);
        first.show();
        first.repaint();
    });
    std::printf("  (first table of the process, one file: %.1f ms)\n", warming);

    // Declared before `results`, so it outlives the page it is handed to.
    ClutterRemovals removals(*state.app);
    std::unique_ptr<LargeFilesResults> results;
    // The timed span covers construction, `show()` and one forced repaint; `WA_DontShowOnScreen`
    // keeps the widget off screen while it is still painted.
    figures.push_back(
        {QStringLiteral("build the Large & Old results (100000 files, shown)"), timed([&] {
             results =
                 std::make_unique<LargeFilesResults>(*state.app, removals, FileActions::standard());
             results->setAttribute(Qt::WA_DontShowOnScreen);
             results->resize(1000, 600);
             results->show();
             results->repaint();
         }),
         tableGoal});
    QHeaderView* header = results->table()->view()->horizontalHeader();
    // Each sort is started through the header's sort indicator, as a header click would set it,
    // and is timed together with the repaint that follows.
    const auto sortBy = [&](int column, Qt::SortOrder order) {
        return timed([&] {
            header->setSortIndicator(column, order);
            results->repaint();
        });
    };
    // Ascending by size reverses the descending order the synthetic scan returned.
    figures.push_back({QStringLiteral("sort by size, smallest first"),
                       sortBy(ClutterTableModel::size, Qt::AscendingOrder), tableGoal});
    figures.push_back({QStringLiteral("sort by last opened"),
                       sortBy(ClutterTableModel::lastOpened, Qt::AscendingOrder), tableGoal});
    figures.push_back({QStringLiteral("sort by last opened, reversed"),
                       sortBy(ClutterTableModel::lastOpened, Qt::DescendingOrder), tableGoal});
    // The filter is set on the model, not the widget; the repaint shows what the page made of the
    // change. `std::nullopt` below restores every kind.
    figures.push_back({QStringLiteral("filter to one kind"), timed([&] {
                           clutter.largeFiles().setKindFilter(ferrow::ClutterFile::Kind::video);
                           results->repaint();
                       }),
                       tableGoal});
    figures.push_back({QStringLiteral("back to all kinds"), timed([&] {
                           clutter.largeFiles().setKindFilter(std::nullopt);
                           results->repaint();
                       }),
                       tableGoal});
    figures.push_back({QStringLiteral("check one file"), timed([&] {
                           results->table()->model()->toggle(0);
                           results->repaint();
                       }),
                       tableGoal});
    // Check All is clicked through its button, going the same path a user's click takes.
    figures.push_back({QStringLiteral("Check All (100000 files)"), timed([&] {
                           results->actionBar()->checkAll()->checkAllButton()->click();
                           results->repaint();
                       }),
                       tableGoal});
    // Row 0 is toggled again with all 100000 checked, timing one change against a full checked
    // set.
    figures.push_back({QStringLiteral("check one more with 100000 checked"), timed([&] {
                           results->table()->model()->toggle(0);
                           results->repaint();
                       }),
                       tableGoal});
}

// The generated tree's files stay under the duplicate scan's 1 MiB minimum, so sets of copies
// above it are added: `copySets` contents of 1.1 MiB, three copies each (about 1 GB).
constexpr int copySets = 300;

void writeCopies(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::vector<char> content(1'153'434);
    for (int set = 0; set < copySets; ++set) {
        for (std::size_t i = 0; i < content.size(); ++i) {
            // Byte i of set s is (i × 31 + s × 7919) % 251; e.g. set 0 starts with 0, set 1 with
            // 7919 % 251 = 138.
            content[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(set) * 7919) % 251);
        }
        for (int copy = 0; copy < 3; ++copy) {
            std::ofstream out(folder + "/set" + std::to_string(set) + "-copy" +
                                  std::to_string(copy) + ".bin",
                              std::ios::binary);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
        }
    }
}

void duplicateScan(std::vector<Figure>& figures) {
    // The file count comes from the environment when set; `toLongLong` gives 0 for text it cannot
    // parse.
    const std::int64_t files =
        qEnvironmentVariableIsSet("BRIMVALE_CLUTTER_TREE_FILES")
            ? qEnvironmentVariable("BRIMVALE_CLUTTER_TREE_FILES").toLongLong()
            : 100'000;
    // Times tree generation plus copies; it is only printed and feeds no figure.
    QElapsedTimer writing;
    writing.start();
    const GeneratedHome generated(files, 0.006, 1);
    writeCopies(generated.home + "/Copies");
    std::printf("  (tree of %lld files and %d sets of copies written in %.0f s)\n",
                static_cast<long long>(files), copySets,
                static_cast<double>(writing.elapsed()) / 1000);
    // Flushed so the line appears before the long scan starts.
    std::fflush(stdout);

    BenchState state(EngineServices::standard());
    ClutterModel& clutter = state.app->clutter();
    // Roots and tab are set before the screen is constructed, so the screen is built already on
    // the duplicates tab.
    clutter.duplicates().setRoots({generated.home});
    clutter.setTab(ClutterModel::Tab::duplicates);
    ClutterScreen screen(*state.app);
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(1000, 760);
    screen.show();
    LoopGaps gaps;
    QElapsedTimer scanning;
    gaps.start();
    scanning.start();
    clutter.duplicates().scan();
    // Waits up to 600 s instead of the default 120, for the larger trees.
    spinUntil([&] { return clutter.duplicates().phase().isDone(); }, 600);
    // Read as soon as the phase is done, so the printed scan time leaves out the 300 ms settling
    // wait below.
    const double seconds = static_cast<double>(scanning.elapsed()) / 1000;
    // The results are laid out and painted at the next turns of the loop.
    spinUntil([&, until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)] {
        return std::chrono::steady_clock::now() > until;
    });
    gaps.stop();
    // Total files over every duplicate set, copies of one content included.
    std::size_t copies = 0;
    for (const auto& set : clutter.duplicates().sets()) {
        copies += set.files.size();
    }
    std::printf("  (scan took %.1f s: %zu sets, %zu files)\n", seconds,
                clutter.duplicates().sets().size(), copies);
    figures.push_back({QStringLiteral("largest tick gap, duplicate scan of the tree"),
                       gaps.largestMilliseconds(), gapGoal});
}

} // namespace

// Names here are what main's NAME-PART filter matches with `contains`.
void addClutterScenarios(std::vector<Scenario>& scenarios) {
    scenarios.push_back({QStringLiteral("clutter: large and old table"), largeTable});
    scenarios.push_back({QStringLiteral("clutter: duplicate scan"), duplicateScan});
}

} // namespace brimvale::bench

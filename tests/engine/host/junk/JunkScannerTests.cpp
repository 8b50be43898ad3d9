/*
 * Exercises the junk scanner end to end against a temporary folder standing for "/", then
 * exercises `JunkScanner::refined` directly on hand-built results. Scan tests lay out files under
 * home or the system root, run `JunkScanner::scan` with options and optionally a progress handler
 * and stop token, then look up results by rule id and items by full path. `Recorder` keeps every
 * progress report in arrival order so a whole sequence can be compared at once. `FixedClock` pins
 * the environment's clock so that ages such as "10 minutes ago" come out the same on every run.
 */
#include "host/junk/JunkScanner.h"

#include "JunkScanFixture.h"
#include "core/Paths.h"
#include "host/junk/JunkCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>

namespace ferrow {
namespace {

// A rule with every field at its default, as a named value (an empty brace in its place trips
// GCC 12's uninitialised-use warning inside std::set's copy at -O2).
JunkRule anyRule() {
    // Built once on first call; each call returns a copy of the same all-default rule.
    static const JunkRule rule;
    return rule;
}

using namespace testsupport;
using namespace std::chrono_literals;

// Sizes below are whole multiples of this, so each size ordering is easy to read (2, 3, 5 and 6
// MiB in the sorting test).
constexpr std::int64_t MiB = 1'048'576;

// Collects reports in arrival order; the handler captures `this`, so the recorder must outlive any
// scan given its handler.
struct Recorder {
    std::vector<ScanProgress> reports;
    ProgressHandler handler() {
        return [this](const ScanProgress& progress) { reports.push_back(progress); };
    }
};

// Linear search by rule id; null when the scan returned no result for that rule, which is what
// happens to a rule that ends up with no items and no refusal.
const JunkRuleResult* resultOf(const std::vector<JunkRuleResult>& results, const std::string& id) {
    const auto found = std::ranges::find(results, id, &JunkRuleResult::id);
    return found == results.end() ? nullptr : &*found;
}

// Matches on the item's `url`, the full path, not on its display name.
const JunkItem* itemAt(const JunkRuleResult& result, const std::string& path) {
    const auto found = std::ranges::find(result.items, path, &JunkItem::url);
    return found == result.items.end() ? nullptr : &*found;
}

// A cache folder holding `size` bytes, last changed at `when`.
void makeFolder(const std::string& path, std::int64_t size,
                std::chrono::system_clock::time_point when) {
    // The folder's times are set last because writing the file inside it changes the folder's own
    // modification time.
    writeFileOfSize(path + "/data.bin", size);
    setTimes(path + "/data.bin", when);
    setTimes(path, when);
}

// Progress is one report per rule before it runs, carrying i/n and that rule's title, then a final
// {1.0, "Done"}; with 27 rules that is 28 reports, the third being {2/27, third title}.
TEST(JunkScan, ReportsEachRuleInTurnThenDone) {
    const IsolatedJunk isolated;
    for (const bool includeSystem : {false, true}) {
        SCOPED_TRACE(includeSystem ? "with system junk" : "without system junk");
        std::vector<std::string> titles;
        for (const auto& rule : JunkCatalog::rules(14, 90)) {
            if (includeSystem || rule.group != JunkGroup::system) {
                titles.push_back(rule.title);
            }
        }
        // These counts mean the catalogue built with ages 14 and 90 holds two rules of the system
        // group.
        ASSERT_EQ(titles.size(), includeSystem ? 29u : 27u);

        Recorder recorder;
        JunkScanOptions options;
        options.includeSystem = includeSystem;
        JunkScanner::scan(options, recorder.handler());

        ASSERT_EQ(recorder.reports.size(), titles.size() + 1);
        for (std::size_t i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(recorder.reports[i],
                      (ScanProgress{static_cast<double>(i) / static_cast<double>(titles.size()),
                                    titles[i]}));
        }
        EXPECT_EQ(recorder.reports.back(), (ScanProgress{1.0, "Done"}));
    }
}

TEST(JunkScan, SystemRulesRunOnlyWhenIncluded) {
    const IsolatedJunk isolated;
    writeFileOfSize(isolated.system("/Library/Caches/com.example.shared/blob"), 2 * MiB);
    writeFileOfSize(isolated.system("/Library/Logs/DiagnosticReports/crash.ips"), 4096);

    JunkScanOptions options;
    options.includeSystem = false;
    // With system rules off and nothing under home that any rule finds, the scan returns no
    // results at all.
    EXPECT_TRUE(JunkScanner::scan(options).empty());

    options.includeSystem = true;
    const auto results = JunkScanner::scan(options);
    ASSERT_EQ(results.size(), 2u);
    // Results come back in catalogue order, each holding only the rules that found something.
    EXPECT_EQ(results[0].id(), "system-caches");
    EXPECT_EQ(results[1].id(), "system-logs");
    // The result carries the catalogue's rule, whatever folder stood for "/".
    EXPECT_EQ(results[0].rule.paths, std::vector<std::string>{"/Library/Caches"});
    ASSERT_EQ(results[0].items.size(), 1u);
    // The item is the top-level folder under the rule's location, not the file inside it.
    EXPECT_EQ(results[0].items[0].url, isolated.system("/Library/Caches/com.example.shared"));
    EXPECT_EQ(results[0].items[0].action, CleanAction::adminDelete());
}

// Items only an administrator can remove are not offered while the prompt's program is missing:
// nothing could remove them. The rest of the scan runs as always.
TEST(JunkScan, SystemRulesAreLeftOutWhileTheAdministratorPromptIsMissing) {
    const IsolatedJunk isolated;
    writeFileOfSize(isolated.system("/Library/Caches/com.example.shared/blob"), 2 * MiB);
    writeFileOfSize(isolated.system("/Library/Logs/DiagnosticReports/crash.ips"), 4096);
    writeFileOfSize(home("Library/Developer/Xcode/DerivedData/App-abc/build.o"), MiB);
    // A copy of the current environment with no admin backend and a `pkexec` path where nothing
    // exists, in force until `scope` ends.
    platform::Environment environment = *platform::Environment::current();
    environment.adminBackend.reset();
    environment.commands["pkexec"] = isolated.root() + "/no-pkexec";
    const platform::ScopedEnvironment scope(std::move(environment));

    JunkScanOptions options;
    options.includeSystem = true;
    Recorder recorder;
    const auto results = JunkScanner::scan(options, recorder.handler());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id(), "xcode-derived");
    // No report names a system rule, so those rules are skipped outright rather than scanned and
    // then emptied.
    for (const ScanProgress& report : recorder.reports) {
        EXPECT_EQ(report.message.find("System"), std::string::npos) << report.message;
    }
}

TEST(JunkScan, StopBeforeTheFirstRuleReportsOnlyDone) {
    const IsolatedJunk isolated;
    writeFileOfSize(home("Library/Developer/Xcode/DerivedData/App-abc/build.o"), MiB);
    std::stop_source source;
    source.request_stop();
    Recorder recorder;
    // Default options; with stop already requested no rule is reported and nothing is returned,
    // even though a DerivedData folder exists.
    EXPECT_TRUE(JunkScanner::scan({}, recorder.handler(), source.get_token()).empty());
    EXPECT_EQ(recorder.reports, (std::vector<ScanProgress>{{1.0, "Done"}}));
}

TEST(JunkScan, StopMidwayReturnsWhatWasFound) {
    const IsolatedJunk isolated;
    writeFileOfSize(home("Library/Developer/Xcode/DerivedData/App-abc/build.o"), MiB);
    writeFileOfSize(home("Library/Caches/com.example.app/cache.db"), 2 * MiB);
    writeFileOfSize(home("Library/Logs/App/app.log"), MiB);

    // Stop arrives while "App caches" starts: its folders are not measured, later rules never run.
    std::stop_source source;
    Recorder recorder;
    const auto results = JunkScanner::scan(
        {},
        [&](const ScanProgress& progress) {
            recorder.reports.push_back(progress);
            if (progress.message == "App caches") {
                source.request_stop();
            }
        },
        source.get_token());

    // Only the Xcode result survives: it ran before "App caches", and the stop requested during
    // that rule's report keeps its folders and every later rule from being measured.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id(), "xcode-derived");
    ASSERT_GE(recorder.reports.size(), 2u);
    // The stopped rule was still reported, and the last report is still "Done".
    EXPECT_EQ(recorder.reports[recorder.reports.size() - 2].message, "App caches");
    EXPECT_EQ(recorder.reports.back(), (ScanProgress{1.0, "Done"}));
}

// Three cases at once: a folder changed 10 minutes ago is downgraded to review and gets an "In use
// · " detail; an exclusion prefix removes two folders; the remainder is sorted largest first, so
// old (3 MiB) comes before fresh (2 MiB).
TEST(JunkScan, MarksFreshItemsExcludesAndSortsEachRule) {
    const IsolatedJunk isolated;
    const FixedClock clock(std::chrono::system_clock::now());
    const std::string caches = home("Library/Caches");
    makeFolder(caches + "/com.fresh.app", 2 * MiB, clock.ago(10min));
    makeFolder(caches + "/com.old.app", 3 * MiB, clock.ago(48h));
    makeFolder(caches + "/com.big.app", 5 * MiB, clock.ago(48h));
    makeFolder(caches + "/com.bigger.app", 6 * MiB, clock.ago(48h));

    JunkScanOptions options;
    options.exclusions = {caches + "/com.big"}; // plain text: also drops "com.bigger.app"
    const auto results = JunkScanner::scan(options);
    const JunkRuleResult* appCaches = resultOf(results, "user-caches");
    ASSERT_NE(appCaches, nullptr);
    ASSERT_EQ(appCaches->items.size(), 2u);
    EXPECT_EQ(appCaches->items[0].url, caches + "/com.old.app");
    EXPECT_EQ(appCaches->items[0].safety, Safety::safe);
    EXPECT_EQ(appCaches->items[1].url, caches + "/com.fresh.app");
    EXPECT_EQ(appCaches->items[1].safety, Safety::review);
    // The detail is "In use · " followed by the rule's location written with a tilde.
    EXPECT_EQ(appCaches->items[1].detail, "In use · ~/Library/Caches");
}

// Both folders changed 5 minutes ago; the older version gets the in-use detail, while the newest
// version gets its own explanation instead, still at review.
TEST(JunkScan, NewestDeviceSupportIsNeverMarkedInUse) {
    const IsolatedJunk isolated;
    const FixedClock clock(std::chrono::system_clock::now());
    const std::string support = home("Library/Developer/Xcode/iOS DeviceSupport");
    makeFolder(support + "/iPhone16,1 17.0 (21A329)", 2 * MiB, clock.ago(5min));
    makeFolder(support + "/iPhone16,1 17.2 (21C62)", MiB, clock.ago(5min));

    const auto results = JunkScanner::scan({});
    const JunkRuleResult* result = resultOf(results, "xcode-devicesupport");
    ASSERT_NE(result, nullptr);
    const JunkItem* older = itemAt(*result, support + "/iPhone16,1 17.0 (21A329)");
    const JunkItem* newest = itemAt(*result, support + "/iPhone16,1 17.2 (21C62)");
    ASSERT_TRUE(older && newest);
    EXPECT_EQ(older->detail, "In use · ~/Library/Developer/Xcode/iOS DeviceSupport");
    EXPECT_EQ(newest->detail, "Newest for this device · copied again when you connect it");
    EXPECT_EQ(newest->safety, Safety::review);
}

TEST(JunkScan, KeepsRefusedRulesAndDropsEmptiedOnes) {
    const IsolatedJunk isolated;
    // A file where a folder is expected makes "user-logs" refused rather than empty, so it is kept
    // with `accessDenied` set and no items.
    writeFile(home("Library/Logs"), "not a folder"); // exists, cannot be listed
    writeFileOfSize(home(".cache/tool/blob"), 2 * MiB);

    JunkScanOptions options;
    // Excluding the only folder ".cache" holds leaves that rule with nothing, so it is dropped.
    options.exclusions = {home(".cache/tool")};
    const auto results = JunkScanner::scan(options);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id(), "user-logs");
    EXPECT_TRUE(results[0].accessDenied);
    EXPECT_TRUE(results[0].items.empty());
}

// A folder found by two rules goes only to the rule that names it directly, and the overall total
// counts it once: the sum of the two log files' allocated bytes, which is what item sizes measure.
TEST(JunkScan, AFolderTwoRulesFindIsOfferedAndCountedOnce) {
    const IsolatedJunk isolated;
    // "AI app & editor caches" names this log folder; "App logs & crash reports" lists every
    // folder of the logs, this one included.
    writeFileOfSize(home("Library/Logs/Claude/main.log"), MiB);
    writeFileOfSize(home("Library/Logs/Other/app.log"), MiB);

    const auto results = JunkScanner::scan({});
    const JunkRuleResult* aiCaches = resultOf(results, "ai-caches");
    const JunkRuleResult* logs = resultOf(results, "user-logs");
    ASSERT_TRUE(aiCaches && logs);
    EXPECT_NE(itemAt(*aiCaches, home("Library/Logs/Claude")), nullptr);
    EXPECT_EQ(itemAt(*logs, home("Library/Logs/Claude")), nullptr);
    EXPECT_NE(itemAt(*logs, home("Library/Logs/Other")), nullptr);
    std::int64_t total = 0;
    for (const auto& result : results) {
        total += result.size();
    }
    EXPECT_EQ(total, allocatedBytes(home("Library/Logs/Claude/main.log")) +
                         allocatedBytes(home("Library/Logs/Other/app.log")));
}

// Per the table, only a safe item changed less than an hour ago (3,599 s yes, 3,600 s no) or in
// the future is marked; no date, the clock's earliest value, review or careful safety, and the
// Trash case all stay as they were.
TEST(JunkRefined, InUseDowngrade) {
    const auto now = std::chrono::system_clock::now();
    struct Case {
        const char* title;
        Safety safety;
        std::optional<std::chrono::system_clock::time_point> modified;
        CleanAction action;
        std::string detail;
        bool marked;
    };
    const Case cases[] = {
        {"changed 3,599 s ago", Safety::safe, now - 3599s, CleanAction::trash(), "~/x", true},
        {"changed exactly an hour ago", Safety::safe, now - 3600s, CleanAction::trash(), "~/x",
         false},
        {"changed in the future", Safety::safe, now + 60s, CleanAction::trash(), "~/x", true},
        {"empty detail", Safety::safe, now - 1s, CleanAction::adminDelete(), "", true},
        {"no date", Safety::safe, std::nullopt, CleanAction::trash(), "~/x", false},
        {"the clock's earliest date", Safety::safe, std::chrono::system_clock::time_point::min(),
         CleanAction::trash(), "~/x", false},
        {"review", Safety::review, now - 1s, CleanAction::trash(), "~/x", false},
        {"careful", Safety::careful, now - 1s, CleanAction::trash(), "~/x", false},
        {"in a Trash folder", Safety::safe, now - 1s, CleanAction::deletePermanently(), "Trash",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const JunkItem item{.url = "/a",
                            .name = "a",
                            .detail = c.detail,
                            .size = 1,
                            .safety = c.safety,
                            .ruleID = "r",
                            .action = c.action,
                            .modified = c.modified};
        // `refined` takes the exclusions and "now" as arguments, so no fixed clock is needed here.
        const auto result = JunkScanner::refined({.rule = anyRule(), .items = {item}}, {}, now);
        ASSERT_EQ(result.items.size(), 1u);
        JunkItem expected = item;
        if (c.marked) {
            // Marking prefixes the existing detail, so an empty detail becomes just "In use · ".
            expected.detail = "In use · " + c.detail;
            expected.safety = Safety::review;
        }
        EXPECT_EQ(result.items[0], expected);
    }
}

// Exclusions are plain, case-sensitive string prefixes: "/Users/me/Projects" drops both
// "Projects/app/node_modules" and "Projects-old/cache" but keeps "projects/lower".
TEST(JunkRefined, ExclusionsArePlainTextPrefixesAndOrderIsStableBySize) {
    const auto item = [](std::string url, std::int64_t size) {
        return JunkItem{.url = std::move(url), .size = size};
    };
    const JunkRuleResult found{
        .rule = anyRule(),
        .items = {item("/Users/me/a", 5), item("/Users/me/b", 9), item("/Users/me/c", 5),
                  item("/Users/me/Projects/app/node_modules", 7),
                  item("/Users/me/Projects-old/cache", 8), item("/Users/me/projects/lower", 6)}};
    const auto urls = [](const JunkRuleResult& result) {
        std::vector<std::string> out;
        for (const auto& i : result.items) {
            out.push_back(i.url);
        }
        return out;
    };
    const auto now = std::chrono::system_clock::now();
    // Remaining items sort by size, largest first, with ties kept in input order: b 9, lower 6,
    // then a and c at 5 each, a first because it came first.
    EXPECT_EQ(urls(JunkScanner::refined(found, {"/Users/me/Projects"}, now)),
              (std::vector<std::string>{"/Users/me/b", "/Users/me/projects/lower", "/Users/me/a",
                                        "/Users/me/c"}));
    // Written with a tilde, an exclusion matches nothing: paths are compared as written.
    EXPECT_EQ(urls(JunkScanner::refined(found, {"~/Projects", "Users"}, now)).size(), 6u);
}

} // namespace
} // namespace ferrow

/*
 * Checks JunkScanner::clean on hand-built JunkItem lists that mix every CleanAction: moving to the
 * Trash, permanent deletion, administrator deletion, Docker prune and simulator deletion. For each
 * list it checks the CleanOutcome totals and failures, the records in the Trasher history, and the
 * calls made to fake docker and xcrun programs and to a fake admin backend. Each test first builds
 * an IsolatedJunk, which sets where the scanner finds its tools and where system paths live, and
 * installs the admin backend through useAdminBackend before calling clean. The helpers below build
 * items, read the history titles in stored order and locate the Trash folder.
 */
#include "host/junk/JunkScanner.h"

#include "JunkScanFixture.h"
#include "host/trash/Trasher.h"
#include "platform/fs/PathChecks.h"
#include "support/FailurePrinting.h"
#include "support/FakeAdminBackend.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace testsupport;
using Failure = CleanOutcome::Failure;

// knownUDID is the one identifier handed to the fake xcrun. Deleting unknownUDID fails with the
// "Invalid device" reason, as the first test expects.
const std::string knownUDID = "8B7F0E4C-1D2A-4F3B-9C5D-6E7F8A9B0C1D";
const std::string unknownUDID = "00000000-1111-2222-3333-444444444444";

// Sets only url, size and action; every other JunkItem field keeps its default.
JunkItem item(std::string url, std::int64_t size, CleanAction action) {
    return JunkItem{.url = std::move(url), .size = size, .action = std::move(action)};
}

// Titles come back in the order Trasher::shared().history() stores them, so tests can compare
// whole sequences.
std::vector<std::string> historyTitles() {
    std::vector<std::string> titles;
    for (const auto& record : Trasher::shared().history()) {
        titles.push_back(record.title);
    }
    return titles;
}

// The files folder of the Trash under the current environment's dataHome, where trashed content
// sits.
std::string trashFiles() {
    return platform::Environment::current()->dataHome + "/Trash/files";
}

// Notes, when the password prompt appears, what the other removals have done by then.
class WatchingAdmin : public FakeAdminBackend {
public:
    // Must be set before the scanner reaches run or runProgram: both call it without a check, and
    // calling an empty std::function throws std::bad_function_call.
    std::function<void()> onPrompt;
    // Both entry points take the snapshot before delegating, so the test sees the state at the
    // prompt whichever way the scanner asks for rights.
    platform::AdminOutcome run(const std::string& script, const std::string& prompt) override {
        onPrompt();
        return FakeAdminBackend::run(script, prompt);
    }
    platform::AdminProgramOutcome runProgram(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& input,
                                             const std::string& prompt) override {
        onPrompt();
        return FakeAdminBackend::runProgram(program, arguments, input, prompt);
    }
};

// Freed is the sum of the six removed sizes, 1+10+100+10,000+100,000+1,000,000 = 1,110,111. The
// unknown simulator (1,000) and the never-written notes.txt (10,000,000) fail and add nothing.
TEST(JunkClean, MixedCleanRemovesEachItemItsOwnWayAndPromptsLast) {
    TempDir tools;
    const FakeTool docker = fakeDocker(tools / "docker");
    const std::string devices = home("Library/Developer/CoreSimulator/Devices");
    const FakeTool xcrun = fakeXcrun(tools / "xcrun", "{}", {knownUDID}, devices);
    // Only the system cache is written under isolated.system; Documents/notes.txt is never
    // created, so trashing it must fail.
    const IsolatedJunk isolated({.xcrun = xcrun.path(), .dockerLocations = {docker.path()}});

    writeFileOfSize(home("Library/Caches/com.example.app/cache.db"), 4096);
    writeFile(home("Library/Logs/app.log"), "log");
    writeFile(trashFiles() + "/old.txt", "old");
    writeFile(devices + "/" + knownUDID + "/device.plist", "x");
    writeFile(isolated.system("/Library/Caches/com.example.shared/blob"), "x");

    auto admin = std::make_shared<WatchingAdmin>();
    // True only if, at the moment of the prompt, the log and the Trash file are gone, Docker has
    // run both prunes and xcrun both deletes. This proves the administrator step runs after
    // everything else.
    bool othersDoneAtPrompt = false;
    admin->onPrompt = [&] {
        othersDoneAtPrompt = !paths::exists(home("Library/Logs/app.log")) &&
                             !paths::exists(trashFiles() + "/old.txt") &&
                             docker.calls().size() == 2 && xcrun.calls().size() == 2;
    };
    // The fake carries out the script, which is why the system folder is checked as gone below;
    // the scope keeps this backend in place until the test ends.
    admin->answerByRunning();
    const auto scope = useAdminBackend(admin);

    const std::vector<JunkItem> items{
        item(isolated.system("/Library/Caches/com.example.shared"), 1, CleanAction::adminDelete()),
        item(home("Library/Caches/com.example.app"), 10, CleanAction::trash()),
        item("/docker/prune", 100, CleanAction::dockerPrune()),
        item(devices + "/" + unknownUDID, 1'000, CleanAction::deleteSimulator(unknownUDID)),
        item(trashFiles() + "/old.txt", 10'000, CleanAction::deletePermanently()),
        item(devices + "/" + knownUDID, 100'000, CleanAction::deleteSimulator(knownUDID)),
        item(home("Library/Logs/app.log"), 1'000'000, CleanAction::trash()),
        item(home("Documents/notes.txt"), 10'000'000, CleanAction::trash()), // gone already
    };
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");

    EXPECT_EQ(outcome.freed, 1 + 10 + 100 + 10'000 + 100'000 + 1'000'000);
    EXPECT_EQ(outcome.removedCount, 6);
    // Deleted for good: the Trash item and the system file, not the tools' work.
    EXPECT_EQ(outcome.deletedBytes, 1 + 10'000);
    EXPECT_EQ(outcome.deletedCount, 2);
    // The missing file's failure comes before the simulator's even though the simulator item is
    // listed first. Paths under home are shown with "~", and a simulator failure is named by its
    // identifier and carries the item URL last.
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].path, "~/Documents/notes.txt");
    EXPECT_EQ(outcome.failures[1], (Failure{unknownUDID, "Invalid device: " + unknownUDID,
                                            FailureKind::toolFailed, devices + "/" + unknownUDID}));

    EXPECT_TRUE(othersDoneAtPrompt);
    EXPECT_EQ(admin->calls().size(), 1u);
    EXPECT_FALSE(paths::exists(isolated.system("/Library/Caches/com.example.shared")));
    EXPECT_FALSE(paths::exists(devices + "/" + knownUDID));
    // Both deletes are attempted in list order: the failure of the unknown one does not stop the
    // known one.
    EXPECT_EQ(xcrun.calls(), (std::vector<std::string>{"simctl delete " + unknownUDID,
                                                       "simctl delete " + knownUDID}));
    EXPECT_EQ(docker.calls(), (std::vector<std::string>{"system prune --all --force",
                                                        "builder prune --all --force"}));
    // Newest first; simulators and Docker leave no record.
    EXPECT_EQ(historyTitles(),
              (std::vector<std::string>{"Cleanup (system)", "Emptied Trash", "Cleanup"}));
    // The record ID is that of the last history entry, which is the plain "Cleanup" record of
    // trashed items, not the system or emptied-Trash record.
    ASSERT_TRUE(outcome.recordID.has_value());
    EXPECT_EQ(*outcome.recordID, Trasher::shared().history().back().id);
}

// Only the folder (100) and app.log (1) are counted, giving removedCount 2 and freed 101. The file
// inside the folder and the trailing-slash duplicate add neither size nor failures, and one
// history record holds just two entries.
TEST(JunkClean, APathNamedTwiceOrInsideAnotherItemIsRemovedOnceWithoutFailure) {
    const IsolatedJunk isolated;
    const std::string folder = home("Library/Logs/Claude");
    writeFile(folder + "/main.log", "log");
    writeFile(home("Library/Logs/app.log"), "app");
    const std::vector<JunkItem> items{
        item(folder, 100, CleanAction::trash()),
        item(folder + "/main.log", 10, CleanAction::trash()),
        item(folder + "/", 100, CleanAction::trash()),
        item(home("Library/Logs/app.log"), 1, CleanAction::trash()),
    };
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, 101);
    EXPECT_FALSE(paths::exists(folder));
    EXPECT_FALSE(paths::exists(home("Library/Logs/app.log")));
    ASSERT_EQ(Trasher::shared().history().size(), 1u);
    EXPECT_EQ(Trasher::shared().history().front().entries.size(), 2u);
}

// The outcome names every item given that went, those that went with another included, so that
// the caller never looks at the disk again; an item whose folder stayed is not named.
TEST(JunkClean, ItemsThatWentWithAnotherAreNamedAmongTheRemoved) {
    TempDir tools;
    const FakeTool docker = fakeDocker(tools / "docker");
    const IsolatedJunk isolated({.xcrun = {}, .dockerLocations = {docker.path()}});
    const std::string folder = home("Library/Logs/Claude");
    const std::string stays = home("Library/Logs/Missing");
    writeFile(folder + "/main.log", "log");
    const std::vector<JunkItem> items{
        item(folder + "/main.log", 10, CleanAction::trash()),
        item(folder + "/", 100, CleanAction::trash()),
        item(folder, 100, CleanAction::trash()),
        item(stays, 5, CleanAction::trash()),
        item(stays + "/inner.log", 1, CleanAction::trash()),
        item("/docker/prune", 500, CleanAction::dockerPrune()),
        item("/docker/prune-again", 700, CleanAction::dockerPrune()),
    };
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");

    // Only the first spelling of the folder and the first Docker prune are acted on, so
    // removedCount is 2. Yet removed names all five that went: the acted-on ones first, then those
    // covered by them, each group in list order. The missing folder fails once, and the file
    // inside it is neither removed nor a failure.
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.removed,
              (std::vector<std::string>{folder + "/", "/docker/prune", folder + "/main.log", folder,
                                        "/docker/prune-again"}));
    EXPECT_EQ(outcome.failures,
              (std::vector<Failure>{{"~/Library/Logs/Missing", "No such file or directory",
                                     FailureKind::missing, stays}}));
}

// An empty list must reach no backend, tool or history.
TEST(JunkClean, EmptyListDoesNothing) {
    TempDir tools;
    const FakeTool docker = fakeDocker(tools / "docker");
    const IsolatedJunk isolated({.xcrun = {}, .dockerLocations = {docker.path()}});
    auto admin = std::make_shared<FakeAdminBackend>();
    const auto scope = useAdminBackend(admin);

    const CleanOutcome outcome = JunkScanner::clean({}, "Cleanup");
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(admin->calls().empty());
    EXPECT_TRUE(docker.calls().empty());
    EXPECT_TRUE(Trasher::shared().history().empty());
}

// Two administrator items share one prompt and one record; freed is 5+7 = 12, and the title is the
// given one with " (system)" appended.
TEST(JunkClean, AdministratorItemsAloneGetOnePromptAndTheSystemRecord) {
    const IsolatedJunk isolated;
    writeFile(isolated.system("/Library/Logs/DiagnosticReports/a.ips"), "a");
    writeFile(isolated.system("/Library/Logs/DiagnosticReports/b.ips"), "b");
    auto admin = std::make_shared<FakeAdminBackend>();
    admin->answerByRunning();
    const auto scope = useAdminBackend(admin);

    const CleanOutcome outcome =
        JunkScanner::clean({item(isolated.system("/Library/Logs/DiagnosticReports/a.ips"), 5,
                                 CleanAction::adminDelete()),
                            item(isolated.system("/Library/Logs/DiagnosticReports/b.ips"), 7,
                                 CleanAction::adminDelete())},
                           "Smart Scan cleanup");
    EXPECT_EQ(outcome.freed, 12);
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(admin->calls().size(), 1u);
    EXPECT_EQ(historyTitles(), std::vector<std::string>{"Smart Scan cleanup (system)"});
}

// IsolatedJunk without options gives no Docker location, so the prune fails as toolMissing. The
// cancelled prompt follows it as the last failure, under the path "Administrator". Only the
// trashed log (3) counts, the system folder stays, and no system record is written.
TEST(JunkClean, CancelledPromptIsTheLastFailure) {
    const IsolatedJunk isolated;
    writeFile(isolated.system("/Library/Caches/shared/blob"), "x");
    writeFile(home("Library/Logs/app.log"), "log");
    auto admin = std::make_shared<FakeAdminBackend>();
    admin->answerCancelled();
    const auto scope = useAdminBackend(admin);

    const CleanOutcome outcome = JunkScanner::clean(
        {item(isolated.system("/Library/Caches/shared"), 5, CleanAction::adminDelete()),
         item("/docker/prune", 9, CleanAction::dockerPrune()),
         item(home("Library/Logs/app.log"), 3, CleanAction::trash())},
        "Cleanup");
    EXPECT_EQ(outcome.freed, 3);
    EXPECT_EQ(outcome.removedCount, 1);
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0],
              (Failure{"Docker", "The Docker command-line tool is not installed.",
                       FailureKind::toolMissing, "/docker/prune"}));
    EXPECT_EQ(outcome.failures[1].path, "Administrator");
    EXPECT_TRUE(paths::exists(isolated.system("/Library/Caches/shared")));
    EXPECT_EQ(historyTitles(), std::vector<std::string>{"Cleanup"});
}

// Each case gives the exit statuses of the fake system and builder prunes. An item is counted
// exactly when the system prune exits 0; the builder prune's status never changes the outcome.
TEST(JunkClean, DockerCountsOnlyWhenTheSystemPruneSucceeds) {
    struct Case {
        const char* title;
        int systemPrune;
        int builderPrune;
        bool counted;
    };
    const Case cases[] = {
        {"both prunes succeed", 0, 0, true},
        {"only the system prune succeeds", 0, 1, true},
        {"only the builder prune succeeds", 1, 0, false},
        {"both prunes fail", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir tools;
        const FakeTool docker = fakeDocker(tools / "docker", c.systemPrune, c.builderPrune);
        const IsolatedJunk isolated({.xcrun = {}, .dockerLocations = {docker.path()}});

        // Only the first Docker item is acted on: one prune reclaims everything.
        const CleanOutcome outcome =
            JunkScanner::clean({item("/docker/prune", 500, CleanAction::dockerPrune()),
                                item("/docker/prune-again", 700, CleanAction::dockerPrune())},
                               "Cleanup");
        // Both prunes are run even when the system prune fails.
        EXPECT_EQ(docker.calls(), (std::vector<std::string>{"system prune --all --force",
                                                            "builder prune --all --force"}));
        // The second Docker item's 700 is never added, so a counted run frees 500, not 1,200.
        EXPECT_EQ(outcome.freed, c.counted ? 500 : 0);
        EXPECT_EQ(outcome.removedCount, c.counted ? 1 : 0);
        if (c.counted) {
            EXPECT_TRUE(outcome.failures.empty());
        } else {
            EXPECT_EQ(outcome.failures,
                      (std::vector<Failure>{
                          {"Docker", "system failed", FailureKind::toolFailed, "/docker/prune"}}));
        }
    }
}

TEST(JunkClean, SimulatorFailuresAreNamedByTheirIdentifier) {
    TempDir tools;
    const FakeTool xcrun = fakeXcrun(tools / "xcrun", "{}", {knownUDID}, tools / "devices");
    {
        // An identifier that is no UUID never reaches the tool ("all" would delete every one).
        const IsolatedJunk isolated({.xcrun = xcrun.path(), .dockerLocations = {}});
        // Both are refused before any tool call, each failure carrying the identifier, the refusal
        // reason and the item URL.
        const CleanOutcome outcome =
            JunkScanner::clean({item("/x", 5, CleanAction::deleteSimulator("all")),
                                item("/y", 5, CleanAction::deleteSimulator("--help"))},
                               "Cleanup");
        EXPECT_EQ(outcome.removedCount, 0);
        EXPECT_EQ(outcome.failures,
                  (std::vector<Failure>{
                      {"all", "Not a simulator identifier.", FailureKind::refused, "/x"},
                      {"--help", "Not a simulator identifier.", FailureKind::refused, "/y"}}));
        EXPECT_TRUE(xcrun.calls().empty());
    }
    {
        // Without the simulator tool the simulator stays, and says why.
        const IsolatedJunk isolated;
        const CleanOutcome outcome =
            JunkScanner::clean({item("/x", 5, CleanAction::deleteSimulator(knownUDID))}, "Cleanup");
        EXPECT_EQ(outcome.removedCount, 0);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].path, knownUDID);
        EXPECT_NE(outcome.failures[0].reason.find("No such file"), std::string::npos)
            << outcome.failures[0].reason;
    }
}

} // namespace
} // namespace ferrow

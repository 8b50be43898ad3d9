// Removals as administrator: the gate first, then one password prompt for the administrator
// helper, which answers for each item so that what went is counted and recorded exactly.
#include "engine/host/trash/TrashTestFixture.h"
#include "host/trash/Trasher.h"
#include "platform/admin/AdminRemovalProtocol.h"
#include "support/FailurePrinting.h"
#include "support/FakeAdminBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeAdminBackend;
using testsupport::makeDirs;
using testsupport::present;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using Failures = std::vector<CleanOutcome::Failure>;

// Runs each program as the current user like the fake does, with `before` called first and
// `answer` deciding what the engine gets back from the run.
class HookedAdmin : public FakeAdminBackend {
public:
    std::function<void()> before = [] {};
    std::function<platform::AdminProgramOutcome(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::string& input)>
        answer;

    platform::AdminProgramOutcome runProgram(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& input,
                                             const std::string& prompt) override {
        before();
        if (answer) {
            (void)FakeAdminBackend::runProgram(program, arguments, input, prompt); // recorded
            return answer(program, arguments, input);
        }
        return FakeAdminBackend::runProgram(program, arguments, input, prompt);
    }
};

class AdminRemoval : public testsupport::TrasherTest {
protected:
    void SetUp() override {
        TrasherTest::SetUp();
        platform::Environment environment = *platform::Environment::current();
        environment.adminBackend = admin_;
        // The helper takes the scratch folder for "/": what it removes lies in its crash reports.
        environment.systemLibraryRoot = work();
        scope_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }
    void TearDown() override {
        scope_.reset();
        TrasherTest::TearDown();
    }
    HookedAdmin& admin() { return *admin_; }
    static std::string crash() { return work() + "/var/crash"; }

private:
    std::shared_ptr<HookedAdmin> admin_ = std::make_shared<HookedAdmin>();
    std::unique_ptr<platform::ScopedEnvironment> scope_;
};

std::vector<CleanRecord::Entry> entriesOf(const std::vector<Trasher::Item>& items) {
    std::vector<CleanRecord::Entry> entries;
    for (const Trasher::Item& item : items) {
        entries.push_back({item.url, std::nullopt, item.size});
    }
    return entries;
}

TEST_F(AdminRemoval, EveryItemRefusedMeansNoPromptAndNoRecord) {
    const CleanOutcome outcome = trasher().adminDelete({{"/", 1}, {"relative", 2}}, "X");
    EXPECT_TRUE(admin().calls().empty());
    EXPECT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_FALSE(present(historyFile()));
}

// With the history held by a process that stopped holding it, no prompt is raised: nothing is
// removed that could not be recorded.
TEST_F(AdminRemoval, AHistoryHeldByAStoppedProcessRaisesNoPromptAndRemovesNothing) {
    const std::string plain = work() + "/plain.txt";
    writeFile(plain, "y");
    admin().answerByRunning();
    testsupport::HistoryHeldByStoppedProcess holder(std::chrono::milliseconds(300));

    const CleanOutcome outcome = trasher().adminDelete({{plain, 1}}, "Cleanup (system)");
    EXPECT_TRUE(admin().calls().empty());
    EXPECT_EQ(outcome.failures, (Failures{{"~/work/plain.txt", Trasher::historyBusyReason,
                                           FailureKind::busy, plain}}));
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(present(plain));
    EXPECT_FALSE(present(historyFile()));
}

TEST_F(AdminRemoval, OnePromptRemovesEveryPassingItemAndRecordsIt) {
    const std::string quoted = crash() + "/it's here";
    writeFile(quoted + "/inside.txt", "x");
    writeFile(crash() + "/plain.txt", "y");
    admin().answerByRunning();

    const CleanOutcome outcome = trasher().adminDelete(
        {{"/Library", 9}, {quoted, 4}, {crash() + "/plain.txt", 6}}, "Cleanup (system)");

    const auto calls = admin().calls();
    ASSERT_EQ(calls.size(), 1u);
    // The prompt names the work: the items that passed the gate and their size.
    EXPECT_EQ(calls[0].prompt, "Remove 2 system files (10 bytes)");
    // The helper itself, no shell: the paths reach it as they are, on its standard input.
    EXPECT_EQ(calls[0].program, testsupport::builtAdminHelper());
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{"remove", "Remove 2 system files (10 bytes)"}));
    EXPECT_EQ(calls[0].input, quoted + '\0' + crash() + "/plain.txt" + '\0');
    EXPECT_EQ(calls[0].script, "");
    EXPECT_FALSE(present(quoted));
    EXPECT_FALSE(present(crash() + "/plain.txt"));
    EXPECT_EQ(outcome.failures, (Failures{{"/Library", "Refused a protected location",
                                           FailureKind::refused, "/Library"}}));
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, 10);
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, outcome.recordID);
    EXPECT_EQ(records[0].title, "Cleanup (system)");
    EXPECT_EQ(records[0].entries, entriesOf({{quoted, 4}, {crash() + "/plain.txt", 6}}));
    EXPECT_EQ(trasher().putBack(*outcome.recordID), 0);
}

TEST_F(AdminRemoval, OneItemIsNamedInTheSingular) {
    writeFile(crash() + "/one", "1");
    (void)trasher().adminDelete({{crash() + "/one", 1}}, "X"); // only the prompt is read here
    ASSERT_EQ(admin().calls().size(), 1u);
    EXPECT_EQ(admin().calls()[0].prompt, "Remove 1 system file (1 byte)");
}

TEST_F(AdminRemoval, CancellingThePromptRemovesAndRecordsNothing) {
    writeFile(crash() + "/one", "1");
    admin().answerCancelled();
    const CleanOutcome outcome = trasher().adminDelete({{crash() + "/one", 1}}, "X");
    EXPECT_EQ(outcome.failures,
              (Failures{{"Administrator", "The administrator password prompt was cancelled.",
                         FailureKind::needsAdministrator}}));
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_FALSE(outcome.recordID);
    EXPECT_TRUE(present(crash() + "/one"));
    EXPECT_FALSE(present(historyFile()));
}

// The helper gets the item without its trailing "/" or "/.": "link/" would name the folder the
// link leads to.
TEST_F(AdminRemoval, TrailingSeparatorsNeverReachTheLinksTarget) {
    TempDir target;
    writeFile(target / "kept.txt", "behind the link");
    makeDirs(crash());
    ASSERT_EQ(::symlink(target.path().c_str(), (crash() + "/link").c_str()), 0);
    ASSERT_EQ(::symlink(target.path().c_str(), (crash() + "/other").c_str()), 0);
    writeFile(crash() + "/folder/inside.txt", "x");
    admin().answerByRunning();

    const CleanOutcome outcome = trasher().adminDelete(
        {{crash() + "/link/", 1}, {crash() + "/other/.", 2}, {crash() + "/folder//", 4}}, "X");

    ASSERT_EQ(admin().calls().size(), 1u);
    EXPECT_EQ(admin().calls()[0].input,
              crash() + "/link" + '\0' + crash() + "/other" + '\0' + crash() + "/folder" + '\0');
    EXPECT_EQ(readFile(target / "kept.txt"), "behind the link");
    EXPECT_FALSE(present(crash() + "/link"));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 3);
    ASSERT_EQ(trasher().history().size(), 1u);
    EXPECT_EQ(
        trasher().history()[0].entries,
        entriesOf({{crash() + "/link", 1}, {crash() + "/other", 2}, {crash() + "/folder", 4}}));
}

// Far more items than one program argument could name: all go behind one prompt.
TEST_F(AdminRemoval, AnyNumberOfItemsGoInOneRun) {
    std::vector<Trasher::Item> items;
    for (int i = 0; i < 5000; ++i) {
        const std::string path =
            work() + "/var/log/app/rotated-log-of-a-service." + std::to_string(i);
        writeFile(path, "x");
        items.push_back({path, i});
    }
    admin().answerByRunning();

    const CleanOutcome outcome = trasher().adminDelete(items, "Cleanup (system)");

    EXPECT_EQ(admin().calls().size(), 1u);
    EXPECT_EQ(admin().calls()[0].prompt, "Remove 5000 system files (12.5 MB)");
    EXPECT_TRUE(outcome.failures.empty())
        << outcome.failures.front().path << ": " << outcome.failures.front().reason;
    EXPECT_EQ(outcome.removedCount, 5000);
    EXPECT_EQ(outcome.freed, 4999 * 5000 / 2);
    for (const Trasher::Item& item : items) {
        ASSERT_FALSE(present(item.url)) << item.url;
    }
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].entries, entriesOf(items));
}

// A system folder holding a link to elsewhere ("/var/log/svc" leading to "/srv/data"): the gate
// refuses what lies behind it, whichever folder the link is in, and no prompt is shown.
TEST_F(AdminRemoval, NothingBehindALinkIsOffered) {
    TempDir elsewhere;
    writeFile(elsewhere / "data/app.log.1", "not the system's");
    makeDirs(work() + "/var/log");
    ASSERT_EQ(::symlink((elsewhere / "data").c_str(), (work() + "/var/log/svc").c_str()), 0);
    admin().answerByRunning();

    const std::string behind = work() + "/var/log/svc/app.log.1";
    const CleanOutcome outcome = trasher().adminDelete({{behind, 1}}, "Cleanup (system)");

    EXPECT_EQ(outcome.failures,
              (Failures{{"~/work/var/log/svc/app.log.1", "Refused a path that leaves its folder",
                         FailureKind::refused, behind}}));
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(admin().calls().empty());
    EXPECT_EQ(readFile(elsewhere / "data/app.log.1"), "not the system's");
}

// A link put in place of a folder after the gate has looked (the folder renamed, a link to it in
// its place): the helper stops at the link, and only that item fails, with its own reason.
TEST_F(AdminRemoval, ALinkSwappedInAfterTheGateStopsOnlyItsItem) {
    const std::string logs = work() + "/var/log";
    const std::vector<Trasher::Item> items{
        {crash() + "/a", 1}, {logs + "/sub/survivor.1", 2}, {crash() + "/c", 4}};
    for (const Trasher::Item& item : items) {
        writeFile(item.url, "x");
    }
    admin().before = [&] {
        ASSERT_EQ(::rename((logs + "/sub").c_str(), (logs + "/real").c_str()), 0);
        ASSERT_EQ(::symlink((logs + "/real").c_str(), (logs + "/sub").c_str()), 0);
    };
    admin().answerByRunning();

    const CleanOutcome outcome = trasher().adminDelete(items, "Cleanup (system)");

    EXPECT_EQ(outcome.failures,
              (Failures{{"~/work/var/log/sub/survivor.1",
                         "Refused a path that passes through a link: " + items[1].url,
                         FailureKind::refused, items[1].url}}));
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, 5);
    EXPECT_EQ(readFile(logs + "/real/survivor.1"), "x");
    ASSERT_TRUE(outcome.recordID);
    EXPECT_EQ(trasher().history()[0].entries, entriesOf({items[0], items[2]}));
}

// The helper ends before it has answered for every item (killed part-way): what it answered for
// and what is gone all the same is counted and recorded; what is still there is not, and the run's
// failure is told once.
TEST_F(AdminRemoval, WhatIsGoneIsCountedEvenWhenTheRunFailsPartWay) {
    const std::vector<Trasher::Item> items{
        {crash() + "/a", 1}, {crash() + "/b", 2}, {crash() + "/c", 4}};
    for (const Trasher::Item& item : items) {
        writeFile(item.url, "x");
    }
    admin().answer = [&](const std::string& program, const std::vector<std::string>& arguments,
                         const std::string&) -> platform::AdminProgramOutcome {
        // The helper removes the first two, and its answer for the second is lost.
        const std::string firstTwo = platform::adminremoval::input({items[0].url, items[1].url});
        FakeAdminBackend runner;
        runner.answerByRunning();
        const auto ran = runner.runProgram(program, arguments, firstTwo, "");
        const std::string firstLine = ran.output.substr(0, ran.output.find('\n') + 1);
        return {platform::AdminOutcome::Kind::failed, firstLine, "Terminated"};
    };

    const CleanOutcome outcome = trasher().adminDelete(items, "Cleanup (system)");

    EXPECT_EQ(admin().calls().size(), 1u);
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, 3);
    EXPECT_EQ(outcome.failures,
              (Failures{{"Administrator", "Terminated", FailureKind::toolFailed}}));
    EXPECT_TRUE(present(crash() + "/c"));
    ASSERT_TRUE(outcome.recordID);
    EXPECT_EQ(trasher().history()[0].entries, entriesOf({items[0], items[1]}));
}

// What went is listed by the paths given; what stayed keeps its given path and the kind of its
// reason, whether the gate refused it here or the helper answered for it.
TEST_F(AdminRemoval, APartialRemovalNamesWhatWentAndWhyTheRestStayed) {
    writeFile(crash() + "/went/inside.txt", "x");
    admin().answerByRunning();

    const CleanOutcome outcome = trasher().adminDelete(
        {{"/Library", 1}, {crash() + "/went/", 2}, {crash() + "/missing", 4}}, "Cleanup (system)");

    EXPECT_EQ(outcome.removed, std::vector<std::string>{crash() + "/went/"});
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.failures, (Failures{{"/Library", "Refused a protected location",
                                           FailureKind::refused, "/Library"},
                                          {"~/work/var/crash/missing", std::strerror(ENOENT),
                                           FailureKind::missing, crash() + "/missing"}}));
    EXPECT_FALSE(present(crash() + "/went"));
}

// A name that holds a line feed is answered for as the one item it is.
TEST_F(AdminRemoval, NamesWithLineFeedsAreCountedAsThemselves) {
    const std::string odd = crash() + "/crash\nok\tkept";
    writeFile(odd, "x");
    writeFile(crash() + "/kept", "stays");
    admin().answerByRunning();

    const CleanOutcome outcome =
        trasher().adminDelete({{odd, 3}, {crash() + "/missing", 5}}, "Cleanup (system)");

    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, 3);
    EXPECT_EQ(outcome.failures, (Failures{{"~/work/var/crash/missing", std::strerror(ENOENT),
                                           FailureKind::missing, crash() + "/missing"}}));
    EXPECT_FALSE(present(odd));
    EXPECT_EQ(readFile(crash() + "/kept"), "stays");
    EXPECT_EQ(trasher().history()[0].entries, entriesOf({{odd, 3}}));
}

} // namespace
} // namespace ferrow

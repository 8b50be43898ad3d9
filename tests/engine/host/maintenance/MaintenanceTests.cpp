/*
 * Tests the maintenance task table and the runner behind it. Each test starts from a fixture with
 * its own home folder, an empty process folder and executable scripts under a private system root.
 * The fixture also installs a FakeAdminBackend through a ScopedEnvironment. The test then calls
 * Maintenance::tasks or Maintenance::run and checks the result map, which is keyed by task id.
 * Together the tests fix the order of work: plain tasks run in the shell before any administrator
 * prompt, and all administrator tasks of a run reach the admin helper in a single call carrying
 * their ids. They also fix how cancellation, a missing pkexec or helper, failing commands and a
 * running Mail process turn into per-task failures.
 */
#include "host/maintenance/Maintenance.h"

#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/FakeAdminBackend.h"
#include "support/ProcFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeAdminBackend;
using testsupport::TempDir;

// A home of its own, an empty process folder, a fake administrator backend and a stand-in for "/"
// holding the programs the tasks run on the platform they were written for.
class MaintenanceTest : public ::testing::Test {
protected:
    // The folders are created before the environment is swapped. The ScopedEnvironment is held in
    // `scoped`, so it lasts as long as the fixture, and every test sees these paths and the shared
    // admin backend.
    MaintenanceTest() {
        testsupport::makeDirs(home());
        testsupport::makeDirs(proc());
        // Each program named by the table's commands gets a do-nothing shell script with mode 0755
        // under the system root, so every path the table refers to exists and is executable there.
        for (const char* program :
             {"/usr/bin/dscacheutil", "/usr/bin/killall", "/usr/sbin/purge", "/usr/bin/mdutil",
              "/System/Library/Frameworks/CoreServices.framework/Frameworks/"
              "LaunchServices.framework/Support/lsregister",
              "/usr/bin/tmutil", "/usr/bin/atsutil", "/usr/bin/qlmanage", "/usr/bin/sqlite3"}) {
            testsupport::writeFile(system() + program, "#!/bin/sh\n");
            ::chmod((system() + program).c_str(), 0755);
        }
        // Copies the current environment so that only the four fields set below differ from it.
        platform::Environment environment = *platform::Environment::current();
        environment.home = home();
        environment.procRoot = proc();
        environment.systemLibraryRoot = system();
        // `admin` is a shared_ptr, so the test body holds the same backend object that Maintenance
        // uses and can script its answers and read its recorded calls.
        environment.adminBackend = admin;
        scoped = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }

    // The apostrophe in the folder name exercises shell quoting of paths built from the home
    // folder, as the Mail test checks.
    std::string home() const { return root / "Al's home"; }
    std::string proc() const { return root / "proc"; }
    std::string system() const { return root / "system"; }
    std::string log() const { return root / "log"; }
    // Writes a one-byte Envelope Index under the given version folder; for example, "V10" gives
    // <home>/Library/Mail/V10/MailData/Envelope Index.
    void mailIndex(const std::string& version) {
        testsupport::writeFile(home() + "/Library/Mail/" + version + "/MailData/Envelope Index",
                               "x");
    }
    // Only the id, the admin flag and the commands vary between tests; the title, explanation,
    // icon name and final flag are fixed.
    static MaintenanceTask task(std::string id, bool admin, std::vector<std::string> commands) {
        return {std::move(id), "Title", "Explanation", "gear", admin, std::move(commands), false};
    }

    // Every path the fixture hands out lies under this temporary directory, so each test starts
    // from empty folders.
    TempDir root;
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
    std::unique_ptr<platform::ScopedEnvironment> scoped;
};

TEST_F(MaintenanceTest, TableHoldsTheSevenTasksInOrder) {
    struct Row {
        std::string id;
        bool needsAdmin;
        bool recommended;
        std::vector<std::string> commands;
    };
    const std::vector<Row> expected{
        {"dns",
         true,
         true,
         {"/usr/bin/dscacheutil -flushcache", "/usr/bin/killall -HUP mDNSResponder"}},
        {"purge", true, false, {"/usr/sbin/purge"}},
        {"spotlight", true, false, {"/usr/bin/mdutil -E /"}},
        {"launchservices",
         false,
         true,
         {"/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/"
          "Support/lsregister -kill -r -domain local -domain system -domain user"}},
        {"snapshots", true, true, {"/usr/bin/tmutil thinlocalsnapshots / 999999999999 4"}},
        {"fonts", false, false, {"/usr/bin/atsutil databases -removeUser"}},
        {"quicklook", false, true, {"/usr/bin/qlmanage -r", "/usr/bin/qlmanage -r cache"}},
    };
    const auto tasks = Maintenance::tasks();
    ASSERT_EQ(tasks.size(), expected.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // SCOPED_TRACE labels every failure in this pass with the expected id, so a mismatch shows
        // which row went wrong.
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(tasks[i].id, expected[i].id);
        EXPECT_EQ(tasks[i].needsAdmin, expected[i].needsAdmin);
        EXPECT_EQ(tasks[i].recommended, expected[i].recommended);
        EXPECT_EQ(tasks[i].commands, expected[i].commands);
        EXPECT_FALSE(tasks[i].title.empty());
        EXPECT_FALSE(tasks[i].explanation.empty());
    }
    EXPECT_EQ(tasks[3].explanation,
              "Fixes duplicate entries in \u201cOpen With\u201d and wrong default apps.");
}

// Walks the rules for finding the Mail index. Only folders named with an upper-case V and a number
// count. The highest number wins. A newest folder without an index hides older folders that do
// have one.
TEST_F(MaintenanceTest, MailRowFollowsTheNewestVersionFolderOnly) {
    EXPECT_EQ(Maintenance::mailEnvelopeIndex(), std::nullopt); // no Mail folder
    testsupport::makeDirs(home() + "/Library/Mail/MailData");
    mailIndex("v11"); // lower case: not a version folder
    EXPECT_EQ(Maintenance::mailEnvelopeIndex(), std::nullopt);
    // Compared as text, "V9" would sort after "V10". The nullopt two lines down therefore shows
    // that the version number is compared, 10 over 9, and that the index in V9 is ignored.
    mailIndex("V9");
    testsupport::makeDirs(home() + "/Library/Mail/V10/MailData");
    EXPECT_EQ(Maintenance::mailEnvelopeIndex(), std::nullopt); // V10 is newest and has none
    // While no index is found, the table keeps its seven fixed tasks; the mail task is added only
    // when an index exists.
    EXPECT_EQ(Maintenance::tasks().size(), 7u);

    mailIndex("V10");
    const std::string index = home() + "/Library/Mail/V10/MailData/Envelope Index";
    EXPECT_EQ(Maintenance::mailEnvelopeIndex(), index);
    const auto tasks = Maintenance::tasks();
    // The mail task is appended after the seven fixed ones, as the eighth task.
    ASSERT_EQ(tasks.size(), 8u);
    EXPECT_EQ(tasks.back().id, "mail");
    EXPECT_FALSE(tasks.back().needsAdmin);
    // The home folder holds an apostrophe: the path stays one shell word.
    const std::string quotedHome = "'" + root.path() + "/Al'\\''s home";
    EXPECT_EQ(tasks.back().commands,
              std::vector<std::string>{"/usr/bin/sqlite3 " + quotedHome +
                                       "/Library/Mail/V10/MailData/Envelope Index' vacuum"});
}

// The administrator tasks go to the helper by id, behind one prompt naming them; the helper's
// answer for each task decides its result.
TEST_F(MaintenanceTest, PlainTasksRunFirstThenAdministratorTasksShareOnePrompt) {
    // Real table entries are used here so that the prompt text is built from their actual titles.
    const auto table = Maintenance::tasks();
    const auto byId = [&](const std::string& id) {
        return *std::find_if(table.begin(), table.end(), [&](const auto& t) { return t.id == id; });
    };
    // The scripted helper answer has one line per task: a status, a tab and the id, and for a
    // failure a further tab and the reason. Here dns is reported ok and purge failed.
    admin->answerOk("ok\tdns\nfailed\tpurge\tNo drop_caches here\n");
    const auto results = Maintenance::run({byId("dns"), byId("purge"), byId("fonts")});
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(admin->calls().size(), 1u);
    // The prompt joins the titles of the two administrator tasks with " and ". fonts is a plain
    // task, so it is absent from the prompt.
    const std::string summary = "Flush DNS cache and Free memory the system can free";
    EXPECT_EQ(admin->calls()[0].prompt, summary);
    // No shell script is passed. The helper program gets "run-tasks", the summary, then the
    // administrator ids in the order they were given.
    EXPECT_EQ(admin->calls()[0].script, "");
    EXPECT_EQ(admin->calls()[0].program, testsupport::builtAdminHelper());
    EXPECT_EQ(admin->calls()[0].arguments,
              (std::vector<std::string>{"run-tasks", summary, "dns", "purge"}));
    EXPECT_TRUE(results.at("dns").succeeded());
    ASSERT_FALSE(results.at("purge").succeeded());
    EXPECT_EQ(results.at("purge").failure()->description(), "No drop_caches here");
    // A command that does not exist on this system fails with the shell's complaint.
    ASSERT_FALSE(results.at("fonts").succeeded());
    // The failure description carries the command's error output, which names atsutil.
    EXPECT_NE(results.at("fonts").failure()->description().find("atsutil"), std::string::npos);
}

// Checks the order of work inside run. The Watching backend snapshots the log at the moment the
// prompt is requested, and the plain task's echo must already be in it by then.
TEST_F(MaintenanceTest, ThePlainTasksAreDoneBeforeThePromptShows) {
    struct Watching : FakeAdminBackend {
        std::string logAtPrompt;
        std::string log;
        platform::AdminProgramOutcome runProgram(const std::string& program,
                                                 const std::vector<std::string>& arguments,
                                                 const std::string& input,
                                                 const std::string& prompt) override {
            // The log is read before delegating, so the snapshot is the log as it stood when the
            // prompt was requested.
            logAtPrompt = testsupport::readFile(log);
            return FakeAdminBackend::runProgram(program, arguments, input, prompt);
        }
    };
    auto watching = std::make_shared<Watching>();
    watching->log = log();
    // For this scope, `watching` replaces the fixture's `admin` as the backend Maintenance calls.
    const auto scope = testsupport::useAdminBackend(watching);
    (void)Maintenance::run(
        {task("dns", true, {}), task("b", false, {"echo plain >> '" + log() + "'"})});
    EXPECT_EQ(watching->logAtPrompt, "plain\n");
    // There is still only one call, because the plain task never goes through the backend.
    EXPECT_EQ(watching->calls().size(), 1u);
}

// The helper knows its tasks by id: any other is refused as a whole, running nothing, and every
// administrator task of the run fails with the helper's reason.
TEST_F(MaintenanceTest, TheHelperRefusesATaskOutsideItsTable) {
    // answerByRunning lets the FakeAdminBackend run the helper, so the refusal text checked below
    // comes from that run.
    admin->answerByRunning();
    const auto results = Maintenance::run(
        {task("a", true, {"echo admin >> '" + log() + "'"}), task("dns", true, {})});
    ASSERT_EQ(admin->calls().size(), 1u);
    for (const char* id : {"a", "dns"}) {
        ASSERT_FALSE(results.at(id).succeeded()) << id;
        EXPECT_NE(results.at(id).failure()->description().find("Unknown maintenance task \"a\""),
                  std::string::npos)
            << results.at(id).failure()->description();
    }
    // The log file never appears, so task a's echo did not run, and the refusal came before any
    // task started, dns included.
    EXPECT_EQ(::access(log().c_str(), F_OK), -1);
}

// Cancelling the prompt fails x and z with kind cancelled, while y, a plain task between them,
// still runs and keeps its output.
TEST_F(MaintenanceTest, CancelledPromptFailsEveryAdministratorTaskOnly) {
    admin->answerCancelled();
    const auto results = Maintenance::run(
        {task("x", true, {"true"}), task("y", false, {"printf done"}), task("z", true, {"true"})});
    EXPECT_EQ(results.at("x").failure()->kind(), AdminRunner::Failure::Kind::cancelled);
    EXPECT_EQ(results.at("z").failure()->kind(), AdminRunner::Failure::Kind::cancelled);
    EXPECT_EQ(*results.at("y").output(), "done");
    // x and z share one backend call even though a plain task sits between them in the list.
    EXPECT_EQ(admin->calls().size(), 1u);
}

// Without pkexec, or without the helper it would run (a program installed in a user's own
// prefix), the administrator tasks stay listed with the reason, are never checked in advance,
// and fail with the reason without running; the plain tasks are untouched.
TEST_F(MaintenanceTest, WithoutThePromptOrTheHelperAdministratorTasksSayWhyAndRunNothing) {
    // A pkexec that would leave its mark in the log.
    testsupport::writeFile(root / "pkexec", "#!/bin/sh\necho pkexec >> '" + log() + "'\n");
    ::chmod((root / "pkexec").c_str(), 0755);
    struct Case {
        const char* name;
        std::string pkexec;
        std::string helper;
        std::string reason;
    };
    // The first case points pkexec at a file that does not exist. The second points it at the
    // logging script above but the helper at a path that does not exist, so the log would show if
    // pkexec were ever launched.
    const std::vector<Case> cases{
        {"no pkexec", root / "no-pkexec", testsupport::builtAdminHelper(),
         "Needs the administrator prompt (pkexec), which is not installed."},
        {"no helper", root / "pkexec", root / "libexec/brimvale-admin-helper",
         "Administrator actions need Brimvale installed for the whole system (the package, or "
         "sudo cmake --install to /usr/local)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Environment environment = *platform::Environment::current();
        // With no backend set, the `commands` lookups filled in below decide whether the
        // administrator path is usable.
        environment.adminBackend.reset();
        environment.commands["pkexec"] = c.pkexec;
        environment.commands[std::string(platform::adminHelperName)] = c.helper;
        const platform::ScopedEnvironment scope(std::move(environment));
        // Empties the log for each case, so the final check sees only this case's writes.
        testsupport::writeFile(log(), "");

        const auto tasks = Maintenance::tasks();
        ASSERT_EQ(tasks.size(), 7u);
        for (const MaintenanceTask& task : tasks) {
            SCOPED_TRACE(task.id);
            // Administrator tasks carry the case's reason in `unavailable`; plain tasks carry an
            // empty string.
            EXPECT_EQ(task.unavailable, task.needsAdmin ? c.reason : "");
            if (task.needsAdmin) {
                // An unavailable administrator task is never recommended, even dns and snapshots,
                // which the full table marks as recommended.
                EXPECT_FALSE(task.recommended);
            }
        }
        EXPECT_TRUE(tasks[3].recommended); // "launchservices", a plain one

        const auto results =
            Maintenance::run({task("a", true, {"echo admin >> '" + log() + "'"}),
                              task("b", false, {"echo plain >> '" + log() + "'"})});
        ASSERT_FALSE(results.at("a").succeeded());
        EXPECT_EQ(results.at("a").failure()->description(), c.reason);
        EXPECT_TRUE(results.at("b").succeeded());
        // Only the plain echo reached the log: neither the administrator task's command nor the
        // pkexec script wrote anything.
        EXPECT_EQ(testsupport::readFile(log()), "plain\n");
    }
}

// Every command of a task runs even after an earlier one fails, and the first failure's error
// output is what gets reported. quicklook's first command exits 3 printing "first", yet the second
// one still writes "ran" to the log.
TEST_F(MaintenanceTest, EveryCommandRunsAndTheFirstFailureIsReported) {
    const auto results = Maintenance::run({
        task("quicklook", false,
             {"printf a; echo first >&2; exit 3",
              "printf b; echo second >&2; echo ran > '" + log() + "'; exit 4"}),
        task("silent", false, {"exit 1"}),
        task("fine", false, {"printf a", "printf b"}),
    });
    EXPECT_EQ(results.at("quicklook").failure()->description(), "first\n");
    EXPECT_EQ(testsupport::readFile(log()), "ran\n");
    // A failed command that printed nothing on stderr gets this generic description.
    EXPECT_EQ(results.at("silent").failure()->description(), "The command failed.");
    // A task's output joins its commands' outputs in order: "a" then "b" gives "ab".
    EXPECT_EQ(*results.at("fine").output(), "ab");
    // No task in this run needs an administrator, so the backend is never called.
    EXPECT_TRUE(admin->calls().empty());
}

// The mail task is refused while the process folder lists a process running the executable inside
// the Mail app bundle; other tasks of the same run go ahead.
TEST_F(MaintenanceTest, MailTaskRefusesWhileMailRuns) {
    const std::string mail =
        testsupport::makeAppBundle(root / "Applications", "Mail", "com.apple.mail", "Mail");
    // Writes a process entry for pid 500 whose executable is the bundle's program.
    testsupport::writeFakeProcess(proc(), {.pid = 500, .executable = mail});
    const auto results = Maintenance::run({task("mail", false, {"echo mail > '" + log() + "'"}),
                                           task("other", false, {"printf ok"})});
    EXPECT_EQ(results.at("mail").failure()->description(), "Quit Mail, then run this again.");
    EXPECT_EQ(testsupport::readFile(log()), ""); // its command never ran
    EXPECT_EQ(*results.at("other").output(), "ok");

    ::unlink((proc() + "/500/stat").c_str());
    EXPECT_TRUE(
        Maintenance::run({task("mail", false, {"printf vacuumed"})}).at("mail").succeeded());
}

} // namespace
} // namespace ferrow

/*
 * Tests the runner that sends shell commands or a program through an administrator prompt. Most
 * tests put a FakeAdminBackend in place through the fixture's environment scope. The fake records
 * each call's script, prompt, program, arguments and input, and answers with fixed text, a
 * cancellation, a failure, or by really running what it was given. `run` joins its commands into
 * one script and throws AdminRunner::Failure when the answer is not a success; `failureOf` turns
 * that throw into an optional. `runProgram` never throws: it returns a ProgramRun that holds the
 * output and an optional failure. The last two tests clear the backend, so the runner falls back
 * to the pkexec path named in the environment's command table.
 */
#include "host/shell/AdminRunner.h"

#include "host/shell/Shell.h"
#include "platform/Environment.h"
#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow {
namespace {

using testsupport::FakeAdminBackend;
using testsupport::TempDir;
using testsupport::useAdminBackend;

// Uses lstat, so the entry itself is checked and a link is not followed.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The failure a run throws, or nothing when it succeeds.
std::optional<AdminRunner::Failure> failureOf(const std::vector<std::string>& commands) {
    // Any exception other than a Failure leaves this helper and fails the test that called it.
    try {
        AdminRunner::run(commands, "Prompt");
    } catch (const AdminRunner::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Members are built in declaration order, so admin_ already exists when useAdminBackend receives
// it; scope_ is destroyed first.
class AdminRunnerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeAdminBackend> admin_ = std::make_shared<FakeAdminBackend>();
    platform::ScopedEnvironment scope_ = useAdminBackend(admin_);
};

// Three commands must reach the backend as one script and one prompt. The commands are joined as
// they stand, with no further quoting, and the prompt's double quotes are turned into apostrophes.
TEST_F(AdminRunnerTest, JoinsCommandsUnchangedAndShowsThePromptWithApostrophes) {
    admin_->answerOk("result text\n");
    const std::string output = AdminRunner::run(
        {"/bin/rm -rf -- '/Library/Caches/a b'", R"(printf "%s\n" "back\\slash \"q\"")", "true"},
        R"(Brimvale needs your password to remove "system" items.)");
    EXPECT_EQ(output, "result text\n");
    const auto calls = admin_->calls();
    ASSERT_EQ(calls.size(), 1u) << "one prompt for all commands";
    // Joining with " ; " means each command runs whatever the status of the one before it.
    EXPECT_EQ(calls[0].script, "/bin/rm -rf -- '/Library/Caches/a b' ; "
                               R"(printf "%s\n" "back\\slash \"q\"")"
                               " ; true");
    EXPECT_EQ(calls[0].prompt, "Brimvale needs your password to remove 'system' items.");
}

// Each case arms the fake with one answer and then makes one run. description() and what() must
// give the same text, and a failure with empty text falls back to "The command failed.".
TEST_F(AdminRunnerTest, BackendAnswersBecomeTheFailureTexts) {
    struct Case {
        std::string name;
        std::function<void(FakeAdminBackend&)> answer;
        AdminRunner::Failure::Kind kind;
        std::string description;
    };
    const std::vector<Case> cases{
        {"cancelled", [](FakeAdminBackend& a) { a.answerCancelled(); },
         AdminRunner::Failure::Kind::cancelled, "The administrator password prompt was cancelled."},
        {"failed with text", [](FakeAdminBackend& a) { a.answerFailed("rm: cannot remove"); },
         AdminRunner::Failure::Kind::failed, "rm: cannot remove"},
        {"failed without text", [](FakeAdminBackend& a) { a.answerFailed(""); },
         AdminRunner::Failure::Kind::failed, "The command failed."},
    };
    for (const Case& c : cases) {
        c.answer(*admin_);
        const auto failure = failureOf({"true"});
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->kind(), c.kind) << c.name;
        EXPECT_EQ(failure->description(), c.description) << c.name;
        EXPECT_STREQ(failure->what(), c.description.c_str()) << c.name;
    }
}

// The explicit length keeps the embedded NUL inside the std::string. The runner then refuses the
// whole script, including the harmless "true", and the empty call list shows the backend was never
// reached.
TEST_F(AdminRunnerTest, ScriptThatCannotBePassedToTheShellIsNotRun) {
    const auto failure = failureOf({"true", std::string("rm -rf /tmp/x\0/evil", 18)});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), AdminRunner::Failure::Kind::failed);
    EXPECT_EQ(failure->description(), "Could not build the admin script.");
    EXPECT_TRUE(admin_->calls().empty());
}

TEST_F(AdminRunnerTest, CommandsRunInOrderAndTheLastOneDecides) {
    // answerByRunning makes the fake execute the script as the current user, so its effects on the
    // file system can be checked.
    admin_->answerByRunning();
    const TempDir dir;
    // Quoting keeps a temporary path that contains spaces or apostrophes as a single shell word.
    const std::string first = Shell::quote(dir / "first");
    const std::string second = Shell::quote(dir / "second");

    // An earlier failure does not stop the later commands and does not count.
    EXPECT_EQ(AdminRunner::run({"false", "touch " + first, "echo ok"}, "Prompt"), "ok\n");
    EXPECT_TRUE(exists(dir / "first"));

    // Only the last fails: the failure is thrown although the earlier commands ran.
    const auto failure = failureOf({"touch " + second, "echo 'last one failed' >&2; exit 4"});
    ASSERT_TRUE(failure.has_value());
    // The command wrote "last one failed\n" to standard error, and the description is that text
    // with the final line feed dropped.
    EXPECT_EQ(failure->description(), "last one failed");
    EXPECT_TRUE(exists(dir / "second"));
}

// The command mixes backslashes, double quotes, an escaped apostrophe and arithmetic expansion.
// Running it directly through /bin/sh -c gives the reference bytes, and the runner must return
// exactly those, so it adds no quoting layer of its own.
TEST_F(AdminRunnerTest, CommandsReachTheShellAsAPlainRunWouldSeeThem) {
    admin_->answerByRunning();
    const std::string command = R"sh(printf '%s|' "a\\b" "\"q\"" 'it'\''s' "$((1+2))")sh";
    const std::string direct = Shell::run("/bin/sh", {"-c", command}, 30).out;
    EXPECT_EQ(direct, R"(a\b|"q"|it's|3|)");
    EXPECT_EQ(AdminRunner::run({command}, "Prompt"), direct);
}

// Program, arguments and standard input travel to the backend as separate fields. The input holds
// two NUL-ended paths, and the length 6 keeps both NULs.
TEST_F(AdminRunnerTest, ProgramRunsWithItsArgumentsInputAndPrompt) {
    admin_->answerOk("ok\t/var/log/a.1\n");
    const AdminRunner::ProgramRun run =
        AdminRunner::runProgram("/usr/libexec/helper", {"remove"}, std::string("/a\0/b\0", 6),
                                R"(Brimvale needs your password to remove "2" system items.)");
    EXPECT_EQ(run.output, "ok\t/var/log/a.1\n");
    EXPECT_FALSE(run.failure.has_value());
    const auto calls = admin_->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, "/usr/libexec/helper");
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"remove"});
    EXPECT_EQ(calls[0].input, std::string("/a\0/b\0", 6));
    EXPECT_EQ(calls[0].prompt, "Brimvale needs your password to remove '2' system items.");
}

// A program that fails keeps what it wrote, so that its caller can tell what it did.
TEST_F(AdminRunnerTest, ProgramFailuresKeepTheOutput) {
    const TempDir dir;
    const std::string program = dir / "tool";
    // The tool always prints "done: <argument>" first. Unless the argument is "ok", it then echoes
    // the argument to standard error and exits 3, so every failing case also has output to keep.
    testsupport::writeFile(program, "#!/bin/sh\nprintf 'done: %s\\n' \"$1\"\n"
                                    "[ \"$1\" = ok ] || { echo \"$1\" >&2; exit 3; }\n");
    ::chmod(program.c_str(), 0755);
    admin_->answerByRunning();
    struct Case {
        std::string argument;
        std::optional<std::string> failure;
    };
    // The empty argument fails with an empty error text, which is reported as "The command
    // failed.".
    const std::vector<Case> cases{{"ok", std::nullopt}, {"broken", "broken"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const AdminRunner::ProgramRun run = AdminRunner::runProgram(program, {c.argument}, "", "P");
        EXPECT_EQ(run.output, "done: " + c.argument + "\n");
        ASSERT_EQ(run.failure.has_value(), c.failure.has_value());
        if (c.failure) {
            EXPECT_EQ(run.failure->kind(), AdminRunner::Failure::Kind::failed);
            EXPECT_EQ(run.failure->description(),
                      c.failure->empty() ? "The command failed." : *c.failure);
        }
    }
    // A cancelled prompt runs nothing, so there is no output to keep.
    admin_->answerCancelled();
    const AdminRunner::ProgramRun cancelled = AdminRunner::runProgram(program, {"ok"}, "", "P");
    ASSERT_TRUE(cancelled.failure.has_value());
    EXPECT_EQ(cancelled.failure->kind(), AdminRunner::Failure::Kind::cancelled);
    EXPECT_EQ(cancelled.output, "");
}

// Resetting adminBackend leaves no backend, so the runner must use the pkexec stub that the
// command table points at.
TEST(AdminRunnerDefaultBackend, UsesPkexecWhenTheEnvironmentNamesNoBackend) {
    const TempDir dir;
    const std::string pkexec = dir / "pkexec";
    // Authenticates at once: drops its own option and runs the program as the current user.
    testsupport::writeFile(pkexec, "#!/bin/sh\nshift\nexec \"$@\"\n");
    ::chmod(pkexec.c_str(), 0755);
    platform::Environment environment = *platform::Environment::current();
    environment.adminBackend.reset();
    environment.commands["pkexec"] = pkexec;
    const platform::ScopedEnvironment scope(std::move(environment));

    // Both commands ran in one script, so their lines arrive together.
    EXPECT_EQ(AdminRunner::run({"echo one", "echo two"}, "Prompt"), "one\ntwo\n");
    // Exit status 126 together with text on standard error comes back as an ordinary failure
    // carrying that text.
    const auto failure = failureOf({"echo 'gone wrong' >&2; exit 126"});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), AdminRunner::Failure::Kind::failed);
    EXPECT_EQ(failure->description(), "gone wrong");
}

// Without the prompt's program nothing can be asked for: the reason is given before any action is
// offered, and a run that is still asked for fails with it and starts nothing.
TEST(AdminRunnerDefaultBackend, WithoutPkexecNoRunCanBeAskedForAndTheReasonSaysWhy) {
    const TempDir dir;
    testsupport::makeDirs(dir / "folder");
    testsupport::writeFile(dir / "not-executable", "#!/bin/sh\nexec \"$@\"\n");
    ::chmod((dir / "not-executable").c_str(), 0644);
    const std::string reason = "Needs the administrator prompt (pkexec), which is not installed.";
    const std::string marker = dir / "ran";
    // Three unusable pkexec paths are tried: one that does not exist, a directory, and a file
    // without execute permission. Each must give the same reason.
    for (const char* name : {"missing", "folder", "not-executable"}) {
        SCOPED_TRACE(name);
        platform::Environment environment = *platform::Environment::current();
        environment.adminBackend.reset();
        environment.commands["pkexec"] = dir / name;
        const platform::ScopedEnvironment scope(std::move(environment));

        EXPECT_EQ(AdminRunner::unavailableReason(), reason);
        const auto failure = failureOf({"touch " + Shell::quote(marker)});
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), AdminRunner::Failure::Kind::failed);
        EXPECT_EQ(failure->description(), reason);
        const AdminRunner::ProgramRun run =
            AdminRunner::runProgram("/usr/bin/touch", {marker}, "", "Prompt");
        ASSERT_TRUE(run.failure.has_value());
        EXPECT_EQ(run.failure->description(), reason);
        // The marker file would exist if either run had reached touch.
        EXPECT_FALSE(exists(marker));
    }

    // An installed pkexec, or a backend of the environment's own, can be asked.
    platform::Environment installed = *platform::Environment::current();
    installed.adminBackend.reset();
    // A stub that only exits 126 still counts as installed for unavailableReason.
    testsupport::writeFile(dir / "pkexec", "#!/bin/sh\nexit 126\n");
    ::chmod((dir / "pkexec").c_str(), 0755);
    installed.commands["pkexec"] = dir / "pkexec";
    {
        // The braces end this scope, and so restore the environment, before the next scope is
        // opened.
        const platform::ScopedEnvironment scope(installed);
        EXPECT_EQ(AdminRunner::unavailableReason(), std::nullopt);
    }
    // Once the environment supplies its own backend, a missing pkexec no longer makes the runner
    // unavailable.
    installed.commands["pkexec"] = dir / "missing";
    installed.adminBackend = std::make_shared<FakeAdminBackend>();
    const platform::ScopedEnvironment scope(std::move(installed));
    EXPECT_EQ(AdminRunner::unavailableReason(), std::nullopt);
}

} // namespace
} // namespace ferrow

/*
 * Tests PkexecBackend against a shell script entered in the environment's command table as pkexec.
 * The script writes its first two arguments to an args file and then runs a body chosen by the
 * test. That body either passes straight through to the real program as the current user, or
 * answers as pkexec itself would, with an exit code, stderr text or a signal. Each test calls
 * usePkexec before using the backend. A marker file that should never appear shows whether the
 * script or program actually ran.
 */
#include "platform/admin/PkexecBackend.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// A stand-in for pkexec: it records its first two arguments, then does what `body` says.
class PkexecBackendTest : public ::testing::Test {
protected:
    // Writes the script, makes it executable and installs it in a copy of the current Environment.
    // emplace destroys any earlier ScopedEnvironment before building the new one, so calling this
    // once per case replaces the previous script's scope instead of stacking scopes.
    void usePkexec(const std::string& body) {
        const std::string program = dir_ / "pkexec";
        // The args file is overwritten on every call, so recordedArguments only shows the last
        // pkexec invocation.
        writeFile(program, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$2\" > " + dir_ / "args" +
                               "\n" + body + "\n");
        ::chmod(program.c_str(), 0755);
        Environment environment = *Environment::current();
        environment.commands["pkexec"] = program;
        scope_.emplace(std::move(environment));
    }
    std::string recordedArguments() const { return readFile(dir_ / "args"); }

    // Authenticates at once and runs the program as the current user.
    static constexpr const char* authenticates = "shift; exec \"$@\"";

    TempDir dir_;
    // Declared after dir_, so it is destroyed first and the environment is restored while the
    // script's folder still exists.
    std::optional<ScopedEnvironment> scope_;
};

// With pkexec passing straight through, every exit status is the script's own, so 126 and 127 must
// read as failed here. An ok outcome carries stdout with its newline kept. A failed one carries
// stderr with the trailing newline removed, and stdout is dropped: "first" never appears.
TEST_F(PkexecBackendTest, ScriptStatusDecidesAndNeverPassesForPkexecsOwnCodes) {
    usePkexec(authenticates);
    struct Case {
        std::string script;
        AdminOutcome::Kind kind;
        std::string text;
    };
    // The script reaches the shell unchanged, so the backslash and both kinds of quote in the
    // second case come back exactly.
    const std::vector<Case> cases{
        {"echo done; echo note >&2", AdminOutcome::Kind::ok, "done\n"},
        {"printf '%s' \"back\\\\slash \\\"quoted\\\" it's\"", AdminOutcome::Kind::ok,
         "back\\slash \"quoted\" it's"},
        {"echo first; echo 'went wrong' >&2; exit 3", AdminOutcome::Kind::failed, "went wrong"},
        // A script ending like a dismissed prompt or a refusal is still the script's failure.
        {"echo 'own 126' >&2; exit 126", AdminOutcome::Kind::failed, "own 126"},
        {"exit 127", AdminOutcome::Kind::failed, ""},
        {"/nonexistent/command", AdminOutcome::Kind::failed,
         "sh: 1: /nonexistent/command: not found"},
        {"printf 'no newline' >&2; false", AdminOutcome::Kind::failed, "no newline"},
        {"exit 0", AdminOutcome::Kind::ok, ""},
    };
    PkexecBackend backend;
    for (const Case& c : cases) {
        const AdminOutcome outcome = backend.run(c.script, "Prompt");
        EXPECT_EQ(outcome.kind, c.kind) << c.script;
        EXPECT_EQ(outcome.text, c.text) << c.script;
    }
    // Scripts are handed to /bin/sh as pkexec's program, right after the flag.
    EXPECT_EQ(recordedArguments(), "--disable-internal-agent\n/bin/sh\n");
}

// The body never execs here, so the touch script is never run. Only 126 with nothing else means
// cancelled. 127, a signal, and the recognised messages are failures, and the last two are
// rewritten into a sentence with pkexec's text after "Details: ".
TEST_F(PkexecBackendTest, PkexecsOwnAnswers) {
    struct Case {
        std::string body;
        AdminOutcome::Kind kind;
        std::string text;
    };
    const std::vector<Case> cases{
        {"exit 126", AdminOutcome::Kind::cancelled, ""},
        {"echo 'Error executing command as another user: Not authorized' >&2; exit 127",
         AdminOutcome::Kind::failed, "Error executing command as another user: Not authorized"},
        {"exit 127", AdminOutcome::Kind::failed, ""},
        {"kill -TERM $$", AdminOutcome::Kind::failed, ""},
        // No prompt can be shown: said in words, pkexec's own behind them.
        {"echo 'Error getting authority: Error initializing authority: Could not connect: No "
         "such file or directory' >&2; exit 127",
         AdminOutcome::Kind::failed,
         "Nothing was changed: the administrator prompt needs the system's authorization "
         "service (polkit), which did not answer. Start it, or restart the computer, and try "
         "again.\nDetails: Error getting authority: Error initializing authority: Could not "
         "connect: No such file or directory"},
        {"echo 'Error executing command as another user: No authentication agent found.' >&2; "
         "exit 127",
         AdminOutcome::Kind::failed,
         "Nothing was changed: no password prompt can be shown in this session, since no "
         "authentication agent runs. Log in to a desktop session that has one and try again."
         "\nDetails: Error executing command as another user: No authentication agent found."},
    };
    // Built before any script exists and reused across cases, so the test relies on each run
    // looking up the pkexec command as it is at that moment.
    PkexecBackend backend;
    for (const Case& c : cases) {
        usePkexec(c.body);
        const AdminOutcome outcome = backend.run("touch " + dir_ / "ran", "Prompt");
        EXPECT_EQ(outcome.kind, c.kind) << c.body;
        EXPECT_EQ(outcome.text, c.text) << c.body;
    }
    struct stat info {};
    // stat fails only when the marker is absent, which proves no case ran the script.
    EXPECT_NE(::stat((dir_ / "ran").c_str(), &info), 0) << "the script must not have run";
}

// A program runs as pkexec's own program, with no shell in between, and reads its input through
// pkexec; its output is kept whatever its end.
TEST_F(PkexecBackendTest, ProgramGetsItsArgumentsAndInputAndKeepsItsOutput) {
    usePkexec(authenticates);
    const std::string program = dir_ / "tool";
    // Prints each argument followed by "|", then copies its input. With "fail" as the first
    // argument it also writes to stderr and exits 1 after that output.
    writeFile(program, "#!/bin/sh\n"
                       "printf '%s|' \"$@\"; cat\n"
                       "case \"$1\" in fail) echo 'went wrong' >&2; exit 1 ;; esac\n");
    ::chmod(program.c_str(), 0755);
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        AdminOutcome::Kind kind;
        std::string output;
        std::string reason;
    };
    // The explicit length of 5 keeps the embedded NUL, where a C-string constructor would stop.
    // The input must pass through pkexec byte for byte.
    const std::string odd = std::string("a\0b\n\xff", 5);
    // "$(touch x)" appears literally in the output, so no shell expands the arguments. Empty input
    // leaves nothing after the last "|". A failing program keeps its output and reports stderr as
    // reason.
    const std::vector<Case> cases{
        {{"remove"}, "/var/log/a.1", AdminOutcome::Kind::ok, "remove|/var/log/a.1", ""},
        {{"it's", "$(touch x)", "two words"},
         "",
         AdminOutcome::Kind::ok,
         "it's|$(touch x)|two words|",
         ""},
        {{"fail"}, odd, AdminOutcome::Kind::failed, "fail|" + odd, "went wrong"},
    };
    PkexecBackend backend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const AdminProgramOutcome outcome =
            backend.runProgram(program, c.arguments, c.input, "Prompt");
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.output, c.output);
        EXPECT_EQ(outcome.reason, c.reason);
    }
    // The program itself, not /bin/sh, follows the flag.
    EXPECT_EQ(recordedArguments(), "--disable-internal-agent\n" + program + "\n");
}

// Unlike run's text, a refusal's stderr arrives in reason. Both answers leave output empty.
TEST_F(PkexecBackendTest, ADismissedPromptRunsNoProgram) {
    const std::string ran = dir_ / "ran";
    const std::string program = dir_ / "tool";
    writeFile(program, "#!/bin/sh\ntouch " + ran + "\n");
    ::chmod(program.c_str(), 0755);
    struct Case {
        std::string body;
        AdminOutcome::Kind kind;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"exit 126", AdminOutcome::Kind::cancelled, ""},
        {"echo 'Not authorized' >&2; exit 127", AdminOutcome::Kind::failed, "Not authorized"},
    };
    for (const Case& c : cases) {
        usePkexec(c.body);
        const AdminProgramOutcome outcome =
            PkexecBackend().runProgram(program, {"remove"}, "/x", "Prompt");
        EXPECT_EQ(outcome.kind, c.kind) << c.body;
        EXPECT_EQ(outcome.reason, c.reason) << c.body;
        EXPECT_EQ(outcome.output, "") << c.body;
    }
    struct stat info {};
    EXPECT_NE(::stat(ran.c_str(), &info), 0) << "the program must not have run";
}

// The pkexec entry points at a path with no file. Both calls must fail with the system's error
// text, not report cancelled.
TEST_F(PkexecBackendTest, MissingPkexecFailsWithTheReason) {
    Environment environment = *Environment::current();
    environment.commands["pkexec"] = dir_ / "no-pkexec";
    const ScopedEnvironment scope(std::move(environment));
    const AdminOutcome outcome = PkexecBackend().run("true", "Prompt");
    EXPECT_EQ(outcome.kind, AdminOutcome::Kind::failed);
    EXPECT_NE(outcome.text.find("No such file or directory"), std::string::npos) << outcome.text;
    const AdminProgramOutcome program = PkexecBackend().runProgram("/bin/true", {}, "", "Prompt");
    EXPECT_EQ(program.kind, AdminOutcome::Kind::failed);
    EXPECT_NE(program.reason.find("No such file or directory"), std::string::npos)
        << program.reason;
}

} // namespace
} // namespace ferrow::platform

/*
 * Tests Shell::quote and Shell::run. quote wraps text in apostrophes so that /bin/sh reads it back
 * as exactly one word. run starts a program with an argument list and a timeout in seconds, and
 * returns an Output with status, out, err and succeeded(). The status is the exit code, or the
 * signal number when the child was ended by a signal, or -1 with the reason and path in err when
 * the program could not start. The tests also show that both streams are drained side by side,
 * that a timeout sends the termination signal and then the kill signal, and that output is kept
 * untrimmed with invalid UTF-8 replaced.
 */
#include "host/shell/Shell.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Runs the script through /bin/sh -c, with a 30-second timeout unless one is given.
Shell::Output sh(const std::string& script, double timeout = 30) {
    return Shell::run("/bin/sh", {"-c", script}, timeout);
}

// Each apostrophe becomes '\'': the quote is closed, an escaped apostrophe follows, and the quote
// reopens. So "it's" becomes 'it'\''s', and "" becomes ''.
TEST(ShellQuote, WrapsTextInApostrophes) {
    EXPECT_EQ(Shell::quote(""), "''");
    EXPECT_EQ(Shell::quote("/usr/local/bin"), "'/usr/local/bin'");
    EXPECT_EQ(Shell::quote("it's"), "'it'\\''s'");
    EXPECT_EQ(Shell::quote("''"), "''\\'''\\'''");
}

// `set --` replaces the positional parameters with the quoted word. $# equal to 1 proves the word
// was not split, and $1 proves it kept every byte, including the expansion and glob characters,
// the line break and the leading dash.
TEST(ShellQuote, ShellReadsTheWordBackAsOneIntactArgument) {
    const std::vector<std::string> texts{
        "",
        "plain",
        "two words",
        "it's",
        "'",
        "a'b''c'",
        "$HOME `id` $(id) \"q\" \\ ; & | * ? ~ #",
        "line\nbreak\ttab",
        "-n",
    };
    for (const std::string& text : texts) {
        const Shell::Output output =
            sh("set -- " + Shell::quote(text) + "; printf '%s|%s' \"$#\" \"$1\"");
        EXPECT_EQ(output.status, 0) << output.err;
        EXPECT_EQ(output.out, "1|" + text) << "text: " << text;
    }
}

// Both the folder name and the file name hold apostrophes, and each path must survive two quoted
// uses: one by cat and one by rm.
TEST(ShellQuote, PathWithApostropheReachesTheShellIntact) {
    const TempDir dir;
    const std::string path = dir / "Bob's files/it's 'quoted'.txt";
    writeFile(path, "contents");
    const Shell::Output output =
        sh("cat " + Shell::quote(path) + " && rm -f -- " + Shell::quote(path));
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.out, "contents");
    struct stat info {};
    EXPECT_NE(::lstat(path.c_str(), &info), 0) << "the file should be gone";
}

// A file with mode 0644 and a directory both fail to start with EACCES. A missing path fails with
// ENOENT.
TEST(ShellRun, ProgramThatCannotStartGivesMinusOneWithTheReason) {
    const TempDir dir;
    writeFile(dir / "not-executable", "#!/bin/sh\necho hi\n");
    ::chmod((dir / "not-executable").c_str(), 0644);
    struct Case {
        std::string executable;
        std::string reason;
    };
    const std::vector<Case> cases{
        {dir / "missing-program", std::strerror(ENOENT)},
        {dir / "not-executable", std::strerror(EACCES)},
        {dir.path(), std::strerror(EACCES)},
    };
    for (const Case& c : cases) {
        const Shell::Output output = Shell::run(c.executable, {"x"}, 30);
        EXPECT_EQ(output.status, -1) << c.executable;
        EXPECT_FALSE(output.succeeded());
        EXPECT_EQ(output.out, "");
        EXPECT_NE(output.err.find(c.reason), std::string::npos) << output.err;
        EXPECT_NE(output.err.find(c.executable), std::string::npos) << output.err;
    }
}

// The signal cases check that a child killed with KILL reports 9 and one ended with TERM reports
// 15, while exit 255 stays 255.
TEST(ShellRun, StatusIsTheExitCodeOrTheEndingSignal) {
    struct Case {
        std::string script;
        int status;
    };
    const std::vector<Case> cases{
        {"exit 0", 0},         {"echo out; echo err >&2; exit 3", 3},
        {"exit 255", 255},     {"kill -KILL $$", 9},
        {"kill -TERM $$", 15},
    };
    for (const Case& c : cases) {
        const Shell::Output output = sh(c.script);
        EXPECT_EQ(output.status, c.status) << c.script;
        EXPECT_EQ(output.succeeded(), c.status == 0) << c.script;
    }
    const Shell::Output mixed = sh("echo out; echo err >&2; exit 3");
    EXPECT_EQ(mixed.out, "out\n");
    EXPECT_EQ(mixed.err, "err\n");
}

// The first word after the script becomes $0 ("zero"), so "$@" starts at "a b". The empty argument
// prints an empty line, and "*" comes back unexpanded.
TEST(ShellRun, ArgumentsReachTheProgramUnchanged) {
    const std::vector<std::string> arguments{
        "-c", "printf '%s\\n' \"$@\"", "zero", "a b", "$HOME", "it's", "", "*"};
    const Shell::Output output = Shell::run("/bin/sh", arguments, 30);
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.out, "a b\n$HOME\nit's\n\n*\n");
}

TEST(ShellRun, ChildInheritsTheEnvironment) {
    ::setenv("BRIMVALE_SHELL_PROBE", "inherited value", 1);
    const Shell::Output output = sh("printf '%s' \"$BRIMVALE_SHELL_PROBE\"");
    ::unsetenv("BRIMVALE_SHELL_PROBE");
    EXPECT_EQ(output.out, "inherited value");
}

TEST(ShellRun, MegabytesOnBothStreamsComplete) {
    constexpr std::size_t size = 4 * 1024 * 1024;
    // The error stream is filled first: a runner that read standard output to its end before
    // looking at standard error would wait forever on the full error pipe.
    const Shell::Output output = sh("head -c 4194304 /dev/zero | tr '\\0' e >&2; "
                                    "head -c 4194304 /dev/zero | tr '\\0' o");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.out, std::string(size, 'o'));
    EXPECT_EQ(output.err, std::string(size, 'e'));
}

// exec replaces the shell with sleep, so the termination signal sent after one second reaches
// sleep itself and the status is 15.
TEST(ShellRun, TimeOutEndsTheChildWithTheTerminationSignal) {
    const auto start = std::chrono::steady_clock::now();
    const Shell::Output output = sh("echo started; exec sleep 60", 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(output.status, 15);
    EXPECT_FALSE(output.succeeded());
    EXPECT_EQ(output.out, "started\n") << "what was written before the end is kept";
    EXPECT_LT(elapsed, std::chrono::seconds(30)) << "the sleeping child was not ended";
}

// An ignored signal stays ignored across exec, so sleep ignores TERM as well. The child only ends
// once the runner escalates to KILL, which gives status 9.
TEST(ShellRun, ChildIgnoringTheTerminationRequestIsKilled) {
    const auto start = std::chrono::steady_clock::now();
    const Shell::Output output = sh("trap '' TERM; exec sleep 60", 0.5);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(output.status, 9);
    EXPECT_LT(elapsed, std::chrono::seconds(30));
}

// Each case's bytes are written to both streams. Valid text, including trailing spaces, blank
// lines and an embedded NUL, comes back unchanged. By the expected counts, a sequence cut short
// before its end becomes one replacement character, while the overlong, surrogate and out-of-range
// sequences give one replacement per byte.
TEST(ShellRun, InvalidUtf8IsReplacedAndNothingIsTrimmed) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases{
        {"  valid \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \n\n",
         "  valid \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \n\n"},
        {"a\xFF"
         "b",
         "a" + replacement + "b"},
        {"cut \xE2\x82", "cut " + replacement},
        {"\xE2\x82"
         "x",
         replacement + "x"},
        {"overlong \xC0\xAF", "overlong " + replacement + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
        {"too big \xF4\x90\x80\x80",
         "too big " + replacement + replacement + replacement + replacement},
        {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        writeFile(dir / "bytes", c.bytes);
        const std::string file = Shell::quote(dir / "bytes");
        const Shell::Output output = sh("cat " + file + "; cat " + file + " >&2");
        EXPECT_EQ(output.status, 0);
        EXPECT_EQ(output.out, c.text);
        EXPECT_EQ(output.err, c.text);
    }
}

} // namespace
} // namespace ferrow

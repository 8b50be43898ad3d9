// The administrator helper's removal, in process, with a scratch folder standing for "/": what a
// caller may have removed and what it may not, however it asks.
#include "RemoveCommand.h"

#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/fs/UniqueFd.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::helper {
namespace {

namespace adminremoval = ferrow::platform::adminremoval;
using ferrow::FailureKind;
using ferrow::platform::UniqueFd;
using ferrow::testsupport::readFile;
using ferrow::testsupport::TempDir;
using ferrow::testsupport::writeFile;
using Result = adminremoval::Result;

bool present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Writing to a pipe nobody reads fails with a reason instead of ending the test process.
class IgnoredBrokenPipes {
public:
    IgnoredBrokenPipes() : before_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoredBrokenPipes() { std::signal(SIGPIPE, before_); }
    IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
    IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

private:
    void (*before_)(int);
};

class RemoveCommand : public ::testing::Test {
protected:
    std::string at(const std::string& path) const { return root_.path() + path; }

    // Standard input holding `text`, read from a file of the scratch folder.
    UniqueFd inputOf(const std::string& text) const {
        writeFile(scratch_ / "input", text);
        return UniqueFd(::open((scratch_ / "input").c_str(), O_RDONLY | O_CLOEXEC));
    }
    UniqueFd newOutput() const {
        return UniqueFd(
            ::open((scratch_ / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    }
    std::string output() const { return readFile(scratch_ / "output"); }

    TempDir root_;    // standing for "/"
    TempDir scratch_; // the helper's standard streams
    IgnoredBrokenPipes pipes_;
};

// `printf '/home/bob\0' | brimvale-admin-helper remove ...` and its like: each refused with its
// reason and left in place, while what the rules offer goes.
TEST_F(RemoveCommand, RemovesOnlyWhatTheRulesOfferAndRefusesTheRestItemByItem) {
    const std::vector<std::string> kept{"/home/bob/notes.txt", "/var/www/index.html",
                                        "/var/log/syslog", "/root/.bashrc"};
    const std::vector<std::string> removable{"/var/log/syslog.1", "/var/log/apt/history.log.2.gz",
                                             "/var/crash/a.crash"};
    for (const auto& list : {kept, removable}) {
        for (const std::string& path : list) {
            writeFile(at(path), "x");
        }
    }
    const std::vector<std::string> asked{at("/home/bob"),     at("/var/log/syslog.1"),
                                         at("/var/www"),      at("/var/log/syslog"),
                                         at("/root/.bashrc"), at("/var/log/apt/history.log.2.gz"),
                                         at("/var/log"),      at("/var/crash/a.crash")};

    const UniqueFd input = inputOf(adminremoval::input(asked));
    const int status = removeItems(input.get(), newOutput().get(), root_.path());

    EXPECT_EQ(status, someFailedStatus);
    const std::vector<Result> answers = adminremoval::results(output());
    ASSERT_EQ(answers.size(), asked.size()) << output();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i]);
        EXPECT_EQ(answers[i].path, asked[i]);
        const bool allowed = i == 1 || i == 5 || i == 7;
        EXPECT_EQ(answers[i].failure.has_value(), !allowed);
        if (!allowed) {
            EXPECT_EQ(answers[i].kind, FailureKind::refused);
            EXPECT_NE(answers[i].failure->find("Refused"), std::string::npos);
        }
    }
    for (const std::string& path : kept) {
        EXPECT_EQ(readFile(at(path)), "x") << path;
    }
    for (const std::string& path : removable) {
        EXPECT_FALSE(present(at(path))) << path;
    }
}

// Nothing is removed unless its answer can be written: with standard output closed, or read by
// nobody, the helper stops before the first removal.
TEST_F(RemoveCommand, RemovesNothingWhenNoAnswerCanReachItsReader) {
    writeFile(at("/var/log/syslog.1"), "x");
    writeFile(at("/var/crash/a.crash"), "x");
    const std::string paths =
        adminremoval::input({at("/var/log/syslog.1"), at("/var/crash/a.crash")});
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const UniqueFd reader(ends[0]);
    const UniqueFd writer(ends[1]);
    const UniqueFd readOnly(::open(root_.path().c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly);
    struct Case {
        std::string title;
        int output;
    };
    // The pipe's reader goes first.
    ::close(ends[0]);
    const std::vector<Case> cases{
        {"a pipe whose reader is gone", writer.get()},
        {"a descriptor open only for reading", readOnly.get()},
        {"no descriptor at all", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const UniqueFd input = inputOf(paths);
        EXPECT_EQ(removeItems(input.get(), c.output, root_.path()), refusedStatus);
        EXPECT_TRUE(present(at("/var/log/syslog.1")));
        EXPECT_TRUE(present(at("/var/crash/a.crash")));
    }
}

// An answer that cannot be written (a full disk) stops the work before the next removal.
TEST_F(RemoveCommand, StopsBeforeTheNextRemovalOnceAnAnswerFails) {
    const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (!full) {
        GTEST_SKIP() << "no /dev/full";
    }
    writeFile(at("/var/log/syslog.1"), "x");
    writeFile(at("/var/crash/a.crash"), "x");
    const UniqueFd input =
        inputOf(adminremoval::input({at("/var/log/syslog.1"), at("/var/crash/a.crash")}));

    EXPECT_EQ(removeItems(input.get(), full.get(), root_.path()), refusedStatus);

    EXPECT_TRUE(present(at("/var/crash/a.crash")));
}

// Standard input past the bound (a caller feeding endless bytes) is refused whole, read no
// further than the bound, and nothing of it is removed.
TEST_F(RemoveCommand, RefusesAnInputLongerThanTheBound) {
    writeFile(at("/var/log/syslog.1"), "x");
    std::string text = adminremoval::input({at("/var/log/syslog.1")});
    text.resize(adminremoval::maximumInputBytes + 1, '\0');
    const UniqueFd input = inputOf(text);

    EXPECT_EQ(removeItems(input.get(), newOutput().get(), root_.path()), refusedStatus);

    EXPECT_EQ(output(), "");
    EXPECT_TRUE(present(at("/var/log/syslog.1")));
}

} // namespace
} // namespace brimvale::helper

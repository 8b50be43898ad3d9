// The XDG user-dirs file names folders the gate protects. It is the user's own file: whatever
// stands in its place (a pipe nothing writes to, a link to one) must not hold up a removal, and
// a link to a real file is read as the file.
#include "engine/host/trash/TrashTestFixture.h"
#include "host/safety/ProtectedLocations.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "support/NamedPipe.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::NamedPipe;
using testsupport::present;
using testsupport::returnsInTime;
using testsupport::testHome;
using testsupport::writeFile;

class UserDirsFile : public testsupport::TrasherTest {
protected:
    static std::string userDirs() { return testHome() + "/.config/user-dirs.dirs"; }
};

TEST_F(UserDirsFile, APipeInItsPlaceHoldsUpNoRemoval) {
    struct Case {
        const char* title;
        std::string pipe;
        bool linked; // user-dirs.dirs is a link to the pipe
    };
    const std::vector<Case> cases{
        {"a pipe", userDirs(), false},
        {"a link to a pipe", testHome() + "/elsewhere/pipe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        testsupport::removeTree(testHome() + "/.config");
        testsupport::removeTree(testHome() + "/elsewhere");
        std::vector<NamedPipe> pipes;
        pipes.emplace_back(c.pipe);
        if (c.linked) {
            testsupport::makeDirs(testHome() + "/.config");
            ASSERT_EQ(::symlink(c.pipe.c_str(), userDirs().c_str()), 0);
        }
        const std::string item = work() + "/old.log";
        writeFile(item, "log");
        // An environment of its own, so that the gate reads the file again.
        const platform::ScopedEnvironment scope(*platform::Environment::current());

        std::optional<CleanOutcome> outcome;
        EXPECT_TRUE(returnsInTime(
            [&] {
                outcome = trasher().trash({{item, 3}}, "Cleanup");
            },
            pipes));
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->removedCount, 1);
        EXPECT_TRUE(outcome->failures.empty());
        EXPECT_FALSE(present(item));
    }
}

TEST_F(UserDirsFile, ALinkToTheFileIsReadAsTheFile) {
    const std::string real = testHome() + "/dotfiles/user-dirs.dirs";
    writeFile(real, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    testsupport::makeDirs(testHome() + "/.config");
    ASSERT_EQ(::symlink(real.c_str(), userDirs().c_str()), 0);

    const ProtectedLocations locations(*platform::Environment::current());
    EXPECT_TRUE(locations.refuses(testHome() + "/Papers"));
    EXPECT_FALSE(locations.refuses(testHome() + "/Papers/draft.txt"));
}

} // namespace
} // namespace ferrow

// The administrator helper, run as the program it is (as the current user, the tests' copy taking
// a temporary tree for "/"): what it removes, what it refuses, and the answer it gives for each
// path.
#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/process/ChildProcess.h"
#include "support/FakeAdminBackend.h"
#include "support/ScopedMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

namespace adminremoval = platform::adminremoval;
using Result = adminremoval::Result;
using testsupport::makeDirs;
using testsupport::readFile;
using testsupport::writeFile;

bool present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The helper with `root` standing for "/" ("" for the real root).
platform::ChildResult runHelper(const std::string& root, const std::string& input,
                                const std::vector<std::string>& arguments = {"remove",
                                                                             "Remove test items"}) {
    std::vector<std::string> withRoot{"BRIMVALE_TEST_SYSTEM_ROOT=" + root,
                                      testsupport::builtAdminHelper()};
    withRoot.insert(withRoot.end(), arguments.begin(), arguments.end());
    return platform::runChild("/usr/bin/env", withRoot, std::numeric_limits<double>::infinity(),
                              input);
}

// A temporary tree standing for "/".
class AdminHelper : public ::testing::Test {
protected:
    std::string at(const std::string& relative) const { return root_ + "/" + relative; }
    platform::ChildResult runHelper(const std::string& input,
                                    const std::vector<std::string>& arguments = {
                                        "remove", "Remove test items"}) const {
        return ferrow::runHelper(root_, input, arguments);
    }

private:
    testsupport::TempDir dir_;
    const std::string root_ = std::filesystem::canonical(dir_.path()).string();
};

TEST_F(AdminHelper, RemovesEachItemAndAnswersForEachInOrder) {
    writeFile(at("var/log/syslog.1"), "old log");
    writeFile(at("var/crash/old/a.log.1"), "a");
    writeFile(at("var/crash/old/deeper/b.log.2.gz"), "b");
    writeFile(at("var/log/syslog"), "current");
    const std::vector<std::string> items{at("var/log/syslog.1"), at("var/crash/old"),
                                         at("var/log/missing.1")};

    const platform::ChildResult run = runHelper(adminremoval::input(items));

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(adminremoval::results(run.out),
              (std::vector<Result>{{items[0], std::nullopt},
                                   {items[1], std::nullopt},
                                   {items[2], std::strerror(ENOENT), FailureKind::missing}}));
    EXPECT_FALSE(present(items[0]));
    EXPECT_FALSE(present(items[1]));
    EXPECT_EQ(readFile(at("var/log/syslog")), "current");
}

TEST_F(AdminHelper, NeverPassesThroughALink) {
    writeFile(at("srv/data/app.log.1"), "not a log of the system's");
    writeFile(at("srv/data/db.1/table"), "data");
    makeDirs(at("var/log"));
    ASSERT_EQ(::symlink(at("srv/data").c_str(), at("var/log/svc").c_str()), 0);
    ASSERT_EQ(::symlink(at("srv").c_str(), at("var/linked-log").c_str()), 0);
    ASSERT_EQ(::symlink(at("srv/data").c_str(), at("var/log/data.1").c_str()), 0);
    const std::vector<std::string> items{at("var/log/svc/app.log.1"), at("var/log/svc/db.1"),
                                         at("var/linked-log/data"), at("var/log/data.1")};

    const platform::ChildResult run = runHelper(adminremoval::input(items));

    const auto refused = [](const std::string& why, const std::string& path) {
        return Result{path, "Refused " + why + ": " + path, FailureKind::refused};
    };
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(adminremoval::results(run.out),
              (std::vector<Result>{
                  refused("a path that passes through a link", items[0]),
                  refused("a path that passes through a link", items[1]),
                  refused("an item outside the system folders that cleanup empties", items[2]),
                  {items[3], std::nullopt}}));
    // The link that was an item itself went as a link; nothing it or the others lead to moved.
    EXPECT_FALSE(present(at("var/log/data.1")));
    EXPECT_EQ(readFile(at("srv/data/app.log.1")), "not a log of the system's");
    EXPECT_EQ(readFile(at("srv/data/db.1/table")), "data");
}

// `printf '/home/bob\0' | brimvale-admin-helper remove ...` and its like: a caller's paths that
// no cleanup rule offers are refused one by one, and stay.
TEST_F(AdminHelper, RefusesEveryPathNoRuleOffers) {
    writeFile(at("home/bob/notes.txt"), "kept");
    writeFile(at("var/log/syslog"), "kept");
    writeFile(at("var/log/sub/x.1"), "kept");
    ASSERT_EQ(::symlink(at("home/bob").c_str(), at("var/log/link.1").c_str()), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::string plain = "Refused a path that is not absolute and in its plain form: ";
    const std::string outside = "Refused an item outside the system folders that cleanup empties: ";
    const std::vector<Case> cases{
        {at("home/bob"), outside + at("home/bob")},
        {at("var/log/syslog"),
         "Refused an item that cleanup never offers in its folder: " + at("var/log/syslog")},
        {"var/log/x.1", plain + "var/log/x.1"},
        {"", plain},
        {at("var/log/sub/../x.1"), plain + at("var/log/sub/../x.1")},
        {at("var/log/link.1/"), plain + at("var/log/link.1/")},
        {at("var/log/link.1/."), plain + at("var/log/link.1/.")},
        {at("var/log//sub/x.1"), plain + at("var/log//sub/x.1")},
        {"/", "Refused a path outside the system: /"},
        {"/var/log/syslog.1", "Refused a path outside the system: /var/log/syslog.1"},
    };
    std::vector<std::string> paths;
    std::vector<Result> expected;
    for (const Case& c : cases) {
        paths.push_back(c.path);
        expected.push_back({c.path, c.reason, FailureKind::refused});
    }

    const platform::ChildResult run = runHelper(adminremoval::input(paths));

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(adminremoval::results(run.out), expected);
    EXPECT_EQ(readFile(at("home/bob/notes.txt")), "kept");
    EXPECT_EQ(readFile(at("var/log/syslog")), "kept");
    EXPECT_EQ(readFile(at("var/log/sub/x.1")), "kept");
    EXPECT_TRUE(present(at("var/log/link.1")));
}

// The helper built to be installed takes the real root, whatever its environment says: a
// scratch folder's rotated log is outside its system.
TEST_F(AdminHelper, TheInstalledProgramTakesNoRootFromItsCaller) {
    writeFile(at("var/log/syslog.1"), "kept");
    const std::vector<std::string> arguments{"BRIMVALE_TEST_SYSTEM_ROOT=" + at(""),
                                             BRIMVALE_INSTALLED_ADMIN_HELPER, "remove",
                                             "Remove test items"};

    const platform::ChildResult run =
        platform::runChild("/usr/bin/env", arguments, std::numeric_limits<double>::infinity(),
                           adminremoval::input({at("var/log/syslog.1")}));

    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Result> results = adminremoval::results(run.out);
    ASSERT_EQ(results.size(), 1u) << run.out;
    EXPECT_EQ(results[0].kind, FailureKind::refused);
    EXPECT_EQ(readFile(at("var/log/syslog.1")), "kept");
}

TEST_F(AdminHelper, RefusesAWholeInputItCannotTrust) {
    writeFile(at("a"), "a");
    writeFile(at("b"), "b");
    struct Case {
        std::string title;
        std::vector<std::string> arguments;
        std::string input;
    };
    const std::vector<Case> cases{
        {"empty input", {"remove", "Remove"}, ""},
        // The last path may have been cut short: "b" could be the start of "b-other".
        {"input ending inside a path", {"remove", "Remove"}, at("a") + '\0' + at("b")},
        {"no command", {}, at("a") + '\0'},
        {"another command", {"run", "Remove"}, at("a") + '\0'},
        {"no summary", {"remove"}, at("a") + '\0'},
        {"a summary of several lines", {"remove", "Remove\nthese"}, at("a") + '\0'},
        {"a path after the summary", {"remove", "Remove", at("b")}, at("a") + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const platform::ChildResult run = runHelper(c.input, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(present(at("a")));
        EXPECT_TRUE(present(at("b")));
    }
}

// Every verb's arguments are checked before anything runs: a refused call ends with 2, says why
// and does nothing (here no package tool, service manager or task is reached).
TEST(AdminHelperVerbs, RefuseArgumentsOutsideTheirListBeforeRunningAnything) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"remove-package", "Remove", "deb", "-oDPkg::Pre-Invoke=x"}, "no Debian package name"},
        {{"remove-package", "Remove", "flatpak", "--all"}, "no Flatpak application ID"},
        {{"remove-package", "Remove", "deb", "hello", "world"}, "takes 2 arguments"},
        {{"switch-service", "Switch", "on", "../../etc/passwd"}, "no service unit name"},
        {{"switch-service", "Switch", "mask", "cups.service"}, "switched on or off"},
        {{"run-tasks", "Run", "dns", "/bin/sh"}, "Unknown maintenance task"},
        {{"run-tasks", "Two\nlines", "dns"}, "plain text"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        const platform::ChildResult run = runHelper("", "", arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    }
}

// A package is removed only when it is installed, below the helper's root, and the system does not
// need it: anything else is refused before dpkg or flatpak runs.
TEST_F(AdminHelper, RefusesPackagesThatAreNotInstalledOrThatTheSystemNeeds) {
    writeFile(at("var/lib/dpkg/status"),
              "Package: libc6\nStatus: install ok installed\nPriority: required\n\n"
              "Package: gone\nStatus: deinstall ok config-files\n\n"
              "Package: base-files\nStatus: install ok installed\nEssential: yes\n");
    makeDirs(at("var/lib/flatpak/app/org.example.Installed"));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"deb", "no-such-package"}, "not an installed package"},
        {{"deb", "gone"}, "not an installed package"},
        {{"deb", "libc6:amd64"}, "the system needs"},
        {{"deb", "base-files"}, "essential"},
        {{"flatpak", "org.example.Missing"}, "not installed"},
    };
    for (const auto& [package, reason] : cases) {
        SCOPED_TRACE(package[1]);
        const platform::ChildResult run =
            runHelper("", {"remove-package", "Remove " + package[1], package[0], package[1]});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing was removed"), std::string::npos) << run.err;
    }
    // Without dpkg's database nothing is taken for installed.
    ::unlink(at("var/lib/dpkg/status").c_str());
    const platform::ChildResult run =
        runHelper("", {"remove-package", "Remove libc6", "deb", "libc6"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read dpkg's status file"), std::string::npos) << run.err;
}

// A name holding a line feed and a tab, followed by what looks like another path: written as it
// stands, the answer line would end early and a second line would report "<root>/keep" gone.
TEST_F(AdminHelper, ANameWithALineFeedCannotForgeAnAnswer) {
    const std::string item = at("var/crash/x\nok\t") + "keep";
    writeFile(item, "to go");
    writeFile(at("var/crash/keep"), "stays");

    const platform::ChildResult run = runHelper(adminremoval::input({item}));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(adminremoval::results(run.out), (std::vector<Result>{{item, std::nullopt}}));
    EXPECT_FALSE(present(item));
    EXPECT_EQ(readFile(at("var/crash/keep")), "stays");
}

// What another file system holds inside an item stays, and so does the item around it.
TEST_F(AdminHelper, NeverEntersAnotherFileSystem) {
    makeDirs(at("var/crash/dump/volume"));
    writeFile(at("var/crash/dump/core.1"), "core");
    auto volume = testsupport::ScopedMount::memory(at("var/crash/dump/volume"));
    if (!volume.mounted()) {
        GTEST_SKIP() << "mounting needs privileges";
    }
    writeFile(at("var/crash/dump/volume/photo.jpg"), "photo");
    const std::vector<std::string> items{at("var/crash/dump"), at("var/crash/dump/volume")};

    const platform::ChildResult run = runHelper(adminremoval::input(items));

    const std::vector<Result> results = adminremoval::results(run.out);
    ASSERT_EQ(results.size(), 2u) << run.out;
    EXPECT_EQ(results[0].path, items[0]);
    EXPECT_TRUE(results[0].failure.has_value());
    EXPECT_EQ(results[1], (Result{items[1],
                                  "Refused an item outside the system folders that cleanup "
                                  "empties: " +
                                      at("var/crash/dump/volume"),
                                  FailureKind::refused}));
    EXPECT_EQ(readFile(at("var/crash/dump/volume/photo.jpg")), "photo");
}

} // namespace
} // namespace ferrow

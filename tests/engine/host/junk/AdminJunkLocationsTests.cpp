// What the administrator may remove: only items directly inside the system folders that the
// administrator's cleanup rules empty, offered by their rule's filter, reached without a link.
// Judged in a scratch folder standing for "/".
#include "host/junk/AdminJunkLocations.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::makeDirs;
using testsupport::TempDir;
using testsupport::writeFile;

constexpr const char* machine = "0123456789abcdef0123456789abcdef";

// A system laid out as a Debian desktop's, with what the rules offer and what they never do.
class AdminRemovalCheck : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string journal = std::string("var/log/journal/") + machine;
        for (const std::string& relative :
             std::vector<std::string>{"home/bob/notes.txt",
                                      "home/alice/.ssh/authorized_keys",
                                      "root/.bashrc",
                                      "var/spool/cron/crontabs/root",
                                      "var/mail/bob",
                                      "var/www/index.html",
                                      "usr/local/bin/tool",
                                      "opt/vendor2/bin/run",
                                      "etc/passwd",
                                      "etc/passwd.1",
                                      "var/log/syslog",
                                      "var/log/syslog.1",
                                      "var/log/syslog.2.gz",
                                      "var/log/apt/history.log",
                                      "var/log/apt/history.log.1.gz",
                                      "var/cache/apt/archives/foo.deb",
                                      "var/cache/apt/archives/partial/bar.deb",
                                      "var/cache/apt/pkgcache.bin",
                                      "var/crash/a.crash",
                                      journal + "/system.journal",
                                      journal + "/system@0005f2-00000001.journal"}) {
            writeFile(root_ / relative, "x");
        }
        // A folder of the logs leading elsewhere, and a rotated log that is a link itself.
        ASSERT_EQ(::symlink((root_ / "etc").c_str(), (root_ / "var/log/x").c_str()), 0);
        ASSERT_EQ(::symlink((root_ / "etc/passwd").c_str(), (root_ / "var/log/old.1").c_str()), 0);
        makeDirs(root_ / "var/log/empty");
    }

    // Why the path (below the scratch root) is refused; nothing when it may go.
    std::optional<std::string> refusal(const std::string& path) const {
        return adminRemovalRefusal(root_.path(), root_.path() + path, adminJunkLocations());
    }

    TempDir root_;
};

TEST_F(AdminRemovalCheck, RefusesEverythingNoRuleOffers) {
    struct Case {
        std::string path;
        std::string why; // a word of the reason
    };
    const std::vector<Case> cases{
        {"/home/bob", "outside the system folders"},
        {"/var/spool", "outside the system folders"},
        {"/var/mail", "outside the system folders"},
        {"/var/mail/bob", "outside the system folders"},
        {"/var/www", "outside the system folders"},
        {"/usr/local/bin", "outside the system folders"},
        {"/opt/vendor2", "outside the system folders"},
        {"/home/alice/.ssh/authorized_keys", "outside the system folders"},
        {"/root/.bashrc", "outside the system folders"},
        {"/etc/passwd.1", "outside the system folders"},
        // A rule's folder itself, and folders inside one that hold what it offers.
        {"/var/log", "outside the system folders"},
        {"/var/log/journal", "never offers"},
        {std::string("/var/log/journal/") + machine, "never offers"},
        {"/var/cache/apt/archives/partial", "never offers"},
        {"/var/cache/apt/archives/partial/bar.deb", "outside the system folders"},
        {"/var/log/empty", "never offers"},
        // What is in use: the live logs and journal.
        {"/var/log/syslog", "never offers"},
        {"/var/log/apt/history.log", "never offers"},
        {std::string("/var/log/journal/") + machine + "/system.journal", "never offers"},
        // A folder of the rule that is a link leads elsewhere.
        {"/var/log/x/passwd.1", "through a link"},
        // Paths that climb or are not written plainly.
        {"/var/log/apt/../syslog.1", "plain form"},
        {"/var/log/./syslog.1", "plain form"},
        {"/var/log//syslog.1", "plain form"},
        {"/var/log/syslog.1/", "plain form"},
        {"/var/log/..", "plain form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto refused = refusal(c.path);
        ASSERT_TRUE(refused.has_value());
        EXPECT_NE(refused->find(c.why), std::string::npos) << *refused;
    }
}

TEST_F(AdminRemovalCheck, AllowsWhatTheRulesOffer) {
    for (const std::string& path : std::vector<std::string>{
             "/var/log/syslog.1", "/var/log/syslog.2.gz", "/var/log/apt/history.log.1.gz",
             "/var/cache/apt/archives/foo.deb", "/var/cache/apt/pkgcache.bin", "/var/crash/a.crash",
             std::string("/var/log/journal/") + machine + "/system@0005f2-00000001.journal",
             // A rotated log that is a link is removed as the link.
             std::string("/var/log/old.1"),
             // Gone already: the removal says so.
             std::string("/var/log/gone.1")}) {
        EXPECT_EQ(refusal(path), std::nullopt) << path;
    }
}

// Only what lies below the root is judged: the real system's paths and relative ones are refused
// when a scratch folder stands for "/".
TEST_F(AdminRemovalCheck, RefusesWhatIsNotBelowTheRoot) {
    const auto table = adminJunkLocations();
    for (const std::string& path : std::vector<std::string>{
             std::string("/var/log/syslog.1"), std::string("var/log/syslog.1"), std::string(),
             root_.path(), root_.path() + "-other/var/log/syslog.1"}) {
        EXPECT_TRUE(adminRemovalRefusal(root_.path(), path, table).has_value()) << path;
    }
}

} // namespace
} // namespace ferrow

#include "host/safety/SafetyGuard.h"

#include "core/Paths.h"
#include "platform/Environment.h"
#include "support/ScopedMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::makeDirs;
using testsupport::writeFile;

// A temporary folder made inside `base` and removed with everything in it.
class FolderIn {
public:
    explicit FolderIn(const std::string& base) {
        std::string pattern = base + "/brimvale-guard-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp in " + base + ": " + std::strerror(errno));
        }
        path_ = pattern;
    }
    ~FolderIn() { testsupport::removeTree(path_); }
    FolderIn(const FolderIn&) = delete;
    FolderIn& operator=(const FolderIn&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A writable folder that lies outside "/tmp", "/var" and "/etc", so that the home made in it is
// judged apart from the links made in those folders: the working folder when it qualifies (the
// build tree may well be in "/tmp"), else the user's own home folder, else the root.
std::string baseOutsideSystemLinkFolders() {
    std::vector<std::string> candidates{std::filesystem::current_path().string()};
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        candidates.emplace_back(user->pw_dir);
    }
    candidates.emplace_back("/");
    for (const auto& candidate : candidates) {
        std::error_code error;
        const std::string real = std::filesystem::canonical(candidate, error).string();
        if (error || paths::isSameOrInside(real, "/tmp") || paths::isSameOrInside(real, "/var") ||
            paths::isSameOrInside(real, "/etc") || ::access(real.c_str(), W_OK) != 0) {
            continue;
        }
        return real == "/" ? std::string() : real;
    }
    throw std::runtime_error("no writable folder outside /tmp, /var and /etc");
}

void link(const std::string& target, const std::string& at) {
    std::filesystem::create_symlink(target, at);
}

// The current environment with its home, and the XDG folders in it, at `home`.
platform::Environment environmentWithHome(const std::string& home) {
    platform::Environment environment = *platform::Environment::current();
    environment.home = home;
    environment.configHome = home + "/.config";
    environment.dataHome = home + "/.local/share";
    environment.cacheHome = home + "/.cache";
    environment.picturesFolder = home + "/Pictures";
    return environment;
}

enum class Verdict { passes, relative, protectedLocation, traversal };

struct Case {
    std::string path;
    Verdict verdict;
    // The path the violation carries, when it is not `path` itself.
    std::optional<std::string> carried = std::nullopt;
};

// The gate's whole table, run against a home of its own. The home lies outside "/tmp", "/var" and
// "/etc" (see baseOutsideSystemLinkFolders); folders in "/tmp" and "/var/tmp" hold links of the
// kind a system folder may hold, which lead a removal out of it like any other link.
class SafetyGuardTest : public ::testing::Test {
protected:
    SafetyGuardTest() {
        platform::Environment environment = environmentWithHome(home);
        environment.mountedVolumes = [] {
            return std::vector<std::string>{"/run/media/al/USB", "/media/al/Stick/"};
        };
        makeDirs(home + "/Library/Caches/com.example.app");
        makeDirs(home + "/.ssh");
        makeDirs(outside + "/elsewhere");
        writeFile(home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                    "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
                                                    "XDG_MUSIC_DIR=\"/srv/music of al\"\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME\"\n"
                                                    "XDG_BROKEN_DIR=$HOME/unquoted\n"
                                                    "XDG_RELATIVE_DIR=\"relative/folder\"\n");
        link(outside + "/elsewhere", home + "/linked");
        link(outside + "/missing", home + "/dangling");
        link("/etc", home + "/etc-link");
        link("/etc", inTmp.path() + "/to-etc");
        link(home + "/.ssh", inTmp.path() + "/to-ssh");
        link(outside + "/elsewhere", inTmp.path() + "/to-elsewhere");
        link("/usr/share", inTmp.path() + "/to-usr-share");
        link(outside + "/elsewhere", inVarTmp.path() + "/svc");
        scope_.emplace(std::move(environment));
    }

    FolderIn root{baseOutsideSystemLinkFolders()};
    FolderIn inTmp{"/tmp"};
    FolderIn inVarTmp{"/var/tmp"};
    const std::string home = root.path() + "/home";
    const std::string outside = root.path() + "/outside";
    std::optional<platform::ScopedEnvironment> scope_;
};

std::string verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::passes:
        return "passes";
    case Verdict::relative:
        return "relative";
    case Verdict::protectedLocation:
        return "protected";
    case Verdict::traversal:
        return "traversal";
    }
    return "?";
}

// Checks the gate's verdict on every case, and the text of each refusal.
void expectVerdicts(const std::vector<Case>& cases,
                    void (*check)(const std::string&) = &SafetyGuard::validate) {
    for (const Case& c : cases) {
        SCOPED_TRACE("path: \"" + c.path + "\"");
        Verdict verdict = Verdict::passes;
        try {
            check(c.path);
        } catch (const SafetyGuard::Violation& violation) {
            switch (violation.kind()) {
            case SafetyGuard::Violation::Kind::relative:
                verdict = Verdict::relative;
                EXPECT_EQ(violation.description(), "Refused a relative path: " + violation.path());
                break;
            case SafetyGuard::Violation::Kind::protectedLocation:
                verdict = Verdict::protectedLocation;
                EXPECT_EQ(violation.description(),
                          "Refused a protected location: " + violation.path());
                break;
            case SafetyGuard::Violation::Kind::traversal:
                verdict = Verdict::traversal;
                EXPECT_EQ(violation.description(),
                          "Refused a path that leaves its folder: " + violation.path());
                break;
            }
            EXPECT_EQ(violation.path(), c.carried.value_or(c.path));
            EXPECT_STREQ(violation.what(), violation.description().c_str());
        }
        EXPECT_EQ(verdictName(verdict), verdictName(c.verdict));
    }
}

TEST_F(SafetyGuardTest, DecidesEveryPathOfTheTable) {
    const std::string uid = std::to_string(platform::Environment::current()->uid);
    const std::string tmp = inTmp.path();
    const std::string data = home + "/.local/share";
    const std::vector<Case> cases{
        // The root and the protected system folders themselves, with or without a trailing "/".
        {"/", Verdict::protectedLocation},
        {"/Applications/", Verdict::protectedLocation},
        {"/Library", Verdict::protectedLocation},
        {"/private/var", Verdict::protectedLocation},
        {"/Library/Caches/com.example", Verdict::passes},
        {"/Library/Apple/System", Verdict::protectedLocation},
        {"/System/Library/Fonts", Verdict::protectedLocation},
        {"/private/var/db/receipts", Verdict::protectedLocation},
        {"/usr", Verdict::protectedLocation},
        {"/usr/lib/libc.so", Verdict::protectedLocation},
        {"/usr/bin/env", Verdict::protectedLocation},
        {"/usr/local/lib/tool", Verdict::passes},
        {"/bin/sh", Verdict::protectedLocation},
        {"/sbin/init", Verdict::protectedLocation},
        {"/opt", Verdict::protectedLocation},
        {"/opt/tool", Verdict::passes},
        // Relative paths and climbing.
        {"", Verdict::relative},
        {"Documents/report.txt", Verdict::relative},
        {"./x", Verdict::relative, "x"},
        {"/tmp/../tmp/file", Verdict::traversal, "/tmp/file"},
        {home + "/Library/Caches/../Caches/com.example.app", Verdict::traversal,
         home + "/Library/Caches/com.example.app"},
        {"/usr/local/../../etc", Verdict::traversal, "/etc"},
        // The home folder and its protected folders; what lies inside them passes.
        {home, Verdict::protectedLocation},
        {home + "/", Verdict::protectedLocation},
        {home + "/Library", Verdict::protectedLocation},
        {home + "/Library/Caches", Verdict::protectedLocation},
        {home + "/Library/Caches/com.example.app", Verdict::passes},
        {home + "/Documents", Verdict::protectedLocation},
        {home + "/Documents/old.txt", Verdict::passes},
        {home + "/.Trash", Verdict::protectedLocation},
        {home + "/Library/Mail", Verdict::protectedLocation},
        // The keychains: a plain text prefix, so a sibling named "Keychains..." is refused too.
        {home + "/Library/Keychains", Verdict::protectedLocation},
        {home + "/Library/Keychains/login.keychain-db", Verdict::protectedLocation},
        {home + "/Library/KeychainsBackup", Verdict::protectedLocation},
        // Linux system locations.
        {"/boot/vmlinuz", Verdict::protectedLocation},
        {"/dev/null", Verdict::protectedLocation},
        {"/proc/1/status", Verdict::protectedLocation},
        {"/sys/kernel", Verdict::protectedLocation},
        {"/etc", Verdict::protectedLocation},
        {"/etc/passwd", Verdict::protectedLocation},
        {"/var/lib/dpkg/status", Verdict::protectedLocation},
        {"/lib/x86_64-linux-gnu", Verdict::protectedLocation},
        {"/usr/share/doc", Verdict::protectedLocation},
        {"/usr/local", Verdict::protectedLocation},
        {"/run", Verdict::protectedLocation},
        {"/run/user/1000/bus", Verdict::protectedLocation},
        {"/run/media/al/USB", Verdict::protectedLocation},
        {"/run/media/al/USB/photo.jpg", Verdict::passes},
        {"/run/media/al/USBX/photo.jpg", Verdict::protectedLocation},
        {"/var/log", Verdict::protectedLocation},
        {"/var/log/syslog.1", Verdict::passes},
        {"/var/cache/apt/archives", Verdict::passes},
        {"/home", Verdict::protectedLocation},
        {"/tmp", Verdict::protectedLocation},
        {"/tmp/file", Verdict::passes},
        {"/srv/music of al", Verdict::protectedLocation},
        // The home's XDG folders, keys and keyrings.
        {home + "/.config", Verdict::protectedLocation},
        {home + "/.config/app", Verdict::passes},
        {home + "/.cache", Verdict::protectedLocation},
        {home + "/.cache/thumbnails", Verdict::passes},
        {home + "/.local", Verdict::protectedLocation},
        {data, Verdict::protectedLocation},
        {home + "/Videos", Verdict::protectedLocation},
        {home + "/Téléchargements", Verdict::protectedLocation},
        {home + "/unquoted", Verdict::passes},
        {home + "/.ssh", Verdict::protectedLocation},
        {home + "/.ssh/id_ed25519", Verdict::protectedLocation},
        {home + "/.sshkeys", Verdict::passes},
        {home + "/.gnupg/pubring.kbx", Verdict::protectedLocation},
        {data + "/keyrings/login.keyring", Verdict::protectedLocation},
        // The Trash folders themselves; what they hold passes.
        {data + "/Trash", Verdict::protectedLocation},
        {data + "/Trash/files", Verdict::protectedLocation},
        {data + "/Trash/info", Verdict::protectedLocation},
        {data + "/Trash/files/old.txt", Verdict::passes},
        {"/media/al/Stick/.Trash-" + uid, Verdict::protectedLocation},
        {"/media/al/Stick/.Trash-" + uid + "/files", Verdict::protectedLocation},
        {"/media/al/Stick/.Trash-" + uid + "/files/old.txt", Verdict::passes},
        {"/media/al/Stick/.Trash", Verdict::protectedLocation},
        {"/media/al/Stick/.Trash/" + uid + "/info", Verdict::protectedLocation},
        {"/media/al/Stick/files", Verdict::passes},
        // Repeated and trailing "/".
        {"//", Verdict::protectedLocation, "/"},
        {"//usr//lib//x", Verdict::protectedLocation, "/usr/lib/x"},
        {home + "//Library//", Verdict::protectedLocation, home + "/Library/"},
        {home + "/.ssh//", Verdict::protectedLocation, home + "/.ssh/"},
        {home + "/Library/Caches//com.example.app/", Verdict::passes},
        {"/./etc/./", Verdict::protectedLocation, "/etc/"},
        // Links in the parent path. An item that is itself a link passes: it goes, not its target.
        {home + "/linked/file", Verdict::traversal},
        {home + "/linked", Verdict::passes},
        {home + "/etc-link", Verdict::passes},
        {home + "/etc-link/passwd", Verdict::traversal},
        {home + "/dangling/file", Verdict::traversal},
        // Below the system's folders too: "/var/log/svc" leading to "/srv/data" would have the
        // administrator remove what lies in "/srv/data".
        {tmp + "/to-elsewhere/file", Verdict::traversal},
        {tmp + "/to-etc/passwd", Verdict::traversal},
        {tmp + "/to-ssh/id_rsa", Verdict::traversal},
        {tmp + "/to-usr-share/doc", Verdict::traversal},
        {tmp + "/to-etc", Verdict::passes},
        {inVarTmp.path() + "/svc/app.log.1", Verdict::traversal},
        {inVarTmp.path() + "/svc", Verdict::passes},
    };
    expectVerdicts(cases);
}

// The checks a removal repeats when it opens every folder without following links: the rules
// hold, and links are left to the removal itself.
TEST_F(SafetyGuardTest, UnresolvedChecksKeepTheRulesAndLeaveLinksToTheRemoval) {
    const std::string tmp = inTmp.path();
    expectVerdicts(
        {
            {"relative/file", Verdict::relative},
            {"", Verdict::relative},
            {"/", Verdict::protectedLocation},
            {"/var/log", Verdict::protectedLocation},
            {"/etc/passwd", Verdict::protectedLocation},
            {"/usr/lib/brimvale-none", Verdict::protectedLocation},
            {"/proc/1/status", Verdict::protectedLocation},
            {"/var/log/../../etc/shadow", Verdict::traversal, "/etc/shadow"},
            {home + "/.ssh/id_ed25519", Verdict::protectedLocation},
            {"/var/log/syslog.1", Verdict::passes},
            {tmp + "/to-elsewhere/file", Verdict::passes},
            {inVarTmp.path() + "/svc/app.log.1", Verdict::passes},
        },
        &SafetyGuard::validateUnresolved);
}

TEST_F(SafetyGuardTest, ProtectedFoldersFollowTheEnvironmentsHome) {
    const auto exact = SafetyGuard::protectedExact();
    for (const char* suffix : {"", "/Library", "/Library/Caches", "/Library/Keychains", "/.Trash",
                               "/Library/Group Containers", "/.config", "/.local/share/Trash"}) {
        EXPECT_TRUE(exact->contains(home + suffix)) << suffix;
    }
    for (const char* path : {"/", "/System", "/private/etc", "/cores", "/Network", "/etc"}) {
        EXPECT_TRUE(exact->contains(path)) << path;
    }
    EXPECT_FALSE(exact->contains(testsupport::testHome()));

    // Another home: the tables are built again for it.
    platform::Environment other = *platform::Environment::current();
    other.home = outside + "/other-home";
    const platform::ScopedEnvironment scope(std::move(other));
    EXPECT_TRUE(SafetyGuard::protectedExact()->contains(outside + "/other-home/Library"));
    EXPECT_THROW(SafetyGuard::validate(outside + "/other-home/Documents"), SafetyGuard::Violation);
    EXPECT_NO_THROW(SafetyGuard::validate(home + "/Documents"));
}

// A home that is itself reached through a link ("/home/al" leading to a folder on another disk):
// its items are judged by their real paths, and its protected folders are refused by either path.
class LinkedHomeTest : public ::testing::Test {
protected:
    LinkedHomeTest() {
        makeDirs(realHome + "/Documents");
        makeDirs(realHome + "/.ssh");
        makeDirs(realHome + "/.config");
        makeDirs(outside + "/elsewhere");
        writeFile(realHome + "/.config/user-dirs.dirs",
                  "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
        link(realHome, home);
        link(outside + "/elsewhere", realHome + "/linked");
        scope_.emplace(environmentWithHome(home));
    }

    FolderIn root{baseOutsideSystemLinkFolders()};
    const std::string home = root.path() + "/home-link";
    const std::string realHome = root.path() + "/disk/al";
    const std::string outside = root.path() + "/outside";
    std::optional<platform::ScopedEnvironment> scope_;
};

TEST_F(LinkedHomeTest, JudgesItemsByTheirRealPaths) {
    expectVerdicts({
        // Ordinary items of the home, spelled through its link or by their real path.
        {home + "/Documents/old.txt", Verdict::passes},
        {home + "/.cache/thumbnails", Verdict::passes},
        {home + "/.config/app/", Verdict::passes},
        {realHome + "/Documents/old.txt", Verdict::passes},
        // The protected folders, by either path.
        {home, Verdict::protectedLocation},
        {realHome, Verdict::protectedLocation},
        {home + "/Documents", Verdict::protectedLocation},
        {realHome + "/Documents", Verdict::protectedLocation},
        {realHome + "/.ssh", Verdict::protectedLocation},
        {realHome + "/.ssh/id_ed25519", Verdict::protectedLocation},
        {realHome + "/.config", Verdict::protectedLocation},
        {realHome + "/.local/share/Trash", Verdict::protectedLocation},
        {realHome + "/.local/share/Trash/files", Verdict::protectedLocation},
        {realHome + "/Téléchargements", Verdict::protectedLocation},
        {realHome + "/Library/Keychains/login.keychain-db", Verdict::protectedLocation},
        // A link inside the home still leaves its folder, by either path.
        {home + "/linked/file", Verdict::traversal},
        {realHome + "/linked/file", Verdict::traversal},
        {home + "/linked", Verdict::passes},
    });
}

// A file system mounted (or a folder bound) where an item is expected: the item is refused
// wherever it lies, while what lies on the volume may go.
TEST(SafetyGuardMounts, AMountPointIsNeverAnItem) {
    testsupport::TempDir dir;
    makeDirs(dir / "volume");
    makeDirs(dir / "source");
    makeDirs(dir / "bound");
    auto volume = testsupport::ScopedMount::memory(dir / "volume");
    testsupport::ScopedMount bound(dir / "source", dir / "bound", nullptr, MS_BIND);
    if (!volume.mounted() || !bound.mounted()) {
        GTEST_SKIP() << "mounting needs privileges";
    }
    writeFile(dir / "volume/photo.jpg", "p");
    link(dir / "volume", dir / "to-volume");
    expectVerdicts({
        {dir / "volume", Verdict::protectedLocation},
        {dir / "volume/", Verdict::protectedLocation},
        {dir / "volume/.", Verdict::protectedLocation, dir / "volume"},
        {dir / "bound", Verdict::protectedLocation},
        {dir / "volume/photo.jpg", Verdict::passes},
        // A link to the volume goes as the link.
        {dir / "to-volume", Verdict::passes},
    });
    expectVerdicts({{dir / "volume", Verdict::protectedLocation},
                    {dir / "bound", Verdict::protectedLocation},
                    {dir / "volume/photo.jpg", Verdict::passes}},
                   &SafetyGuard::validateUnresolved);
}

TEST(SafetyGuardItemPath, NamesTheItemItselfWithoutTrailingSeparators) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/home/al/link/", "/home/al/link"},
        {"/home/al/link/.", "/home/al/link"},
        {"/home/al/link/./", "/home/al/link"},
        {"/home/al//a///b//", "/home/al/a/b"},
        {"/home/al/x/../y/", "/home/al/x/../y"},
        {"/", "/"},
        {"relative/", "relative/"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(SafetyGuard::itemPath(given), expected) << given;
    }
}

TEST(SafetyGuardViolation, DescriptionsCarryThePath) {
    EXPECT_EQ(SafetyGuard::Violation::relative("a/b").description(),
              "Refused a relative path: a/b");
    EXPECT_EQ(SafetyGuard::Violation::protectedLocation("/x/.Trash").description(),
              "Refused a protected location: /x/.Trash");
    EXPECT_EQ(SafetyGuard::Violation::traversal("/a").description(),
              "Refused a path that leaves its folder: /a");
}

} // namespace
} // namespace ferrow

/*
 * Tests of the process-wide environment that the engine reads through Environment::current(). They
 * check the temporary home the test process runs in, command lookup, the languages taken from the
 * locale variables, and the Pictures folder read from the user-dirs file. ScopedEnvironment swaps
 * in an edited copy of the current environment and puts the previous one back when it goes out of
 * scope. Tests that change process state, such as locale variables or the user-dirs file under the
 * test home, set it per case and restore or remove it afterwards.
 */
#include "platform/Environment.h"

#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace ferrow::platform {
namespace {

TEST(Environment, TestProcessRunsInTemporaryHome) {
    const auto environment = Environment::current();
    EXPECT_EQ(environment->home, ferrow::testsupport::testHome());
    EXPECT_EQ(environment->dataHome, ferrow::testsupport::testHome() + "/.local/share");
    EXPECT_EQ(environment->applicationDataFolder,
              ferrow::testsupport::testHome() + "/.local/share/Brimvale");
    EXPECT_TRUE(environment->mountedVolumes().empty());
}

// An entry in the commands table wins. A name outside the table comes back exactly as given, as
// "nonesuch" does.
TEST(Environment, CommandTableFallsBackToTheNameItself) {
    Environment environment = *Environment::current();
    environment.commands["docker"] = "/opt/fake/docker";
    // The edited copy stays current until the end of the test body, when the scoped object
    // restores the previous environment.
    ScopedEnvironment scoped(environment);
    EXPECT_EQ(Environment::current()->command("docker"), "/opt/fake/docker");
    EXPECT_EQ(Environment::current()->command("launchctl"), "/bin/launchctl");
    EXPECT_EQ(Environment::current()->command("nonesuch"), "nonesuch");
}

TEST(Environment, ScopedEnvironmentRestoresThePreviousOne) {
    const auto before = Environment::current();
    {
        Environment other = *before;
        other.home = "/nowhere";
        ScopedEnvironment scoped(other);
        EXPECT_EQ(Environment::current()->home, "/nowhere");
    }
    EXPECT_EQ(Environment::current()->home, before->home);
}

TEST(Environment, LanguagesComeFromTheLocaleVariables) {
    using Languages = std::vector<std::string>;
    const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    struct Case {
        const char* values[4]; // LC_ALL, LC_MESSAGES, LANG, LANGUAGE; nullptr leaves it unset
        Languages languages;
    };
    // Precedence traced by the cases: LC_ALL beats LC_MESSAGES, which beats LANG, and an empty
    // value counts as unset. LANGUAGE is split on colons with empty entries dropped, and the
    // chosen locale is appended last, so "pt_BR:pt::en" with LANG pt_BR.UTF-8 gives pt_BR, pt, en,
    // pt_BR.UTF-8. C, POSIX or no locale at all gives no languages, even when LANGUAGE is set.
    const Case cases[] = {
        {{nullptr, nullptr, "de_DE.UTF-8", nullptr}, {"de_DE.UTF-8"}},
        {{nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", nullptr}, {"fr_FR.UTF-8"}},
        {{"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", nullptr}, {"it_IT.UTF-8"}},
        {{"", "", "de_DE.UTF-8", nullptr}, {"de_DE.UTF-8"}},
        {{nullptr, nullptr, "pt_BR.UTF-8", "pt_BR:pt::en"}, {"pt_BR", "pt", "en", "pt_BR.UTF-8"}},
        // The plain locale keeps texts untranslated, whatever LANGUAGE says.
        {{nullptr, nullptr, "C.UTF-8", "de"}, {}},
        {{"POSIX", nullptr, "de_DE.UTF-8", nullptr}, {}},
        {{nullptr, nullptr, nullptr, "de"}, {}},
    };
    // The caller's values are saved here so the loop below can restore them, leaving the test
    // process's locale as it was.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i) {
        if (const char* value = std::getenv(names[i])) {
            saved[i] = value;
        }
    }
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            if (c.values[i]) {
                ::setenv(names[i], c.values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        // The LANG and LANGUAGE values are printed to tell which case failed.
        EXPECT_EQ(userLanguages(), c.languages)
            << (c.values[2] ? c.values[2] : "-") << " / " << (c.values[3] ? c.values[3] : "-");
    }
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

// The Pictures folder (the photo library's root) is the one the user-dirs file names, read without
// ever waiting: a pipe in the file's place once hung every start and every call that asked for it.
TEST(Environment, PicturesFolderComesFromTheUserDirsFileAndAPipeThereNeverBlocks) {
    using testsupport::testHome;
    const std::string file = testHome() + "/.config/user-dirs.dirs";
    const struct {
        const char* name;
        const char* text; // nullptr: no file
        std::string folder;
    } cases[] = {
        {"no file", nullptr, testHome() + "/Pictures"},
        {"translated", "XDG_PICTURES_DIR=\"$HOME/Images\"\n", testHome() + "/Images"},
        {"turned off (the home)", "XDG_PICTURES_DIR=\"$HOME\"\n", testHome() + "/Pictures"},
    };
    // An XDG_PICTURES_DIR equal to the home counts as turned off and falls back to ~/Pictures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            testsupport::writeFile(file, c.text);
        } else {
            std::remove(file.c_str());
        }
        // fromProcess is called afresh for each case, so each case reads the file just written or
        // removed.
        EXPECT_EQ(Environment::fromProcess().picturesFolder, c.folder);
    }

    std::remove(file.c_str());
    // A named pipe with no writer now sits where the file was, so a plain blocking open or read of
    // it would never return.
    const testsupport::NamedPipe pipe(file);
    std::string folder;
    // The read must finish within twenty seconds; the pipe is handed to returnsInTime along with
    // the call.
    EXPECT_TRUE(testsupport::returnsInTime(
        [&folder] { folder = Environment::fromProcess().picturesFolder; }, {pipe},
        std::chrono::seconds(20)));
    // An unreadable file in the user-dirs place leaves the default folder.
    EXPECT_EQ(folder, testHome() + "/Pictures");
}

} // namespace
} // namespace ferrow::platform

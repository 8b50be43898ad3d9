/*
 * Tests KeyFile in its desktop-entry and unit-file syntaxes, reading from disk with a size limit
 * and file-type checks, helpers for Exec lines and desktop escapes, withKey's in-place text edit,
 * and translated values. desktopLocales turns a language list into the ordered candidates that
 * localizedValue tries. desktopEntryName combines file reading, the environment's languages and
 * that lookup.
 */
#include "platform/desktop/KeyFile.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;

// A line before any group is ignored. A header ending in CRLF still names the group "Desktop
// Entry". Lines without "=" or with an empty key are skipped, and value returns the later
// duplicate. entries() keeps every accepted line, duplicates included: two Names, Name[de] and
// Exec, plus the action's Name, make 5.
TEST(KeyFile, ReadsGroupsKeysAndComments) {
    const KeyFile file = KeyFile::parse("# comment\n"
                                        "Orphan=outside any group\n"
                                        "[Desktop Entry]\r\n"
                                        "Name = Notes \n"
                                        "Name[de]=Notizen\n"
                                        "no equals sign\n"
                                        "=no key\n"
                                        "Exec=notes --new %U\n"
                                        "Name=Notes Two\n"
                                        "[Desktop Action New]\n"
                                        "Name=New\n",
                                        KeyFile::Syntax::desktopEntry);
    EXPECT_EQ(file.value("Desktop Entry", "Name"), "Notes Two"); // the later duplicate wins
    EXPECT_EQ(file.value("Desktop Entry", "Name[de]"), "Notizen");
    EXPECT_EQ(file.value("Desktop Entry", "Exec"), "notes --new %U");
    EXPECT_EQ(file.value("Desktop Action New", "Name"), "New");
    EXPECT_EQ(file.value("Desktop Entry", "Orphan"), std::nullopt);
    EXPECT_EQ(file.entries().size(), 5u);
    EXPECT_TRUE(file.hasGroup("Desktop Action New"));
}

// A trailing backslash joins the next line: the backslash becomes a space and the continuation
// keeps its four leading spaces, so 1 + 1 + 4 gives six spaces. Here value gives the first
// ExecStart, while values keeps both.
TEST(KeyFile, UnitFilesJoinContinuedLinesAndKeepEveryValue) {
    const KeyFile file = KeyFile::parse("[Service]\n"
                                        "; a unit comment\n"
                                        "ExecStart=/usr/bin/sync \\\n"
                                        "    --daemon\n"
                                        "ExecStart=/usr/bin/second\n",
                                        KeyFile::Syntax::unitFile);
    EXPECT_EQ(file.value("Service", "ExecStart"), "/usr/bin/sync      --daemon");
    EXPECT_EQ(file.values("Service", "ExecStart").size(), 2u);
    EXPECT_EQ(file.entries().size(), 2u);
}

TEST(KeyFile, HostileFilesReadAsLittleOrNothing) {
    TempDir dir;
    // One byte over maximumBytes is enough to reject the file. Directories, missing files and an
    // endless device are rejected as well.
    testsupport::writeFileOfSize(dir / "huge.desktop", KeyFile::maximumBytes + 1);
    EXPECT_EQ(KeyFile::read(dir / "huge.desktop", KeyFile::Syntax::desktopEntry), std::nullopt);
    testsupport::makeDirs(dir / "folder.desktop");
    EXPECT_EQ(KeyFile::read(dir / "folder.desktop", KeyFile::Syntax::desktopEntry), std::nullopt);
    EXPECT_EQ(KeyFile::read(dir / "missing.desktop", KeyFile::Syntax::desktopEntry), std::nullopt);
    EXPECT_EQ(KeyFile::read("/dev/zero", KeyFile::Syntax::desktopEntry), std::nullopt);

    constexpr char bytes[] = "[\0]\n\xff\xfe=\x01\n[Desktop Entry\nName\0=x\n[";
    // sizeof minus one drops only the literal's terminator, so every embedded NUL reaches the
    // parser. However these bytes split, no Name may surface in a Desktop Entry group.
    const std::string binary(bytes, sizeof bytes - 1);
    const KeyFile file = KeyFile::parse(binary, KeyFile::Syntax::unitFile);
    EXPECT_EQ(file.value("Desktop Entry", "Name"), std::nullopt);
    // A lone continuation backslash at the end of input yields no entries.
    EXPECT_TRUE(KeyFile::parse("\\", KeyFile::Syntax::unitFile).entries().empty());
}

// Takes the first word, unquoted. It skips env, by name or by path, together with its NAME=value
// words and options. It drops a leading "-" or "@". It gives nothing for an unclosed quote, a bare
// env, an empty line, or a field code standing alone.
TEST(KeyFile, CommandProgramOfExecLines) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"notes %U", "notes"},
        {"\"/opt/My Notes/notes\" --file %f", "/opt/My Notes/notes"},
        {"env GDK_BACKEND=x11 LANG=C /usr/bin/paint %F", "/usr/bin/paint"},
        {"/usr/bin/env -i tool", "tool"},
        {"-/usr/lib/sync --quiet", "/usr/lib/sync"},
        {"@/usr/bin/daemon daemon-name", "/usr/bin/daemon"},
        {"\"unclosed quote", std::nullopt},
        {"env", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const auto& [exec, program] : cases) {
        EXPECT_EQ(commandProgram(exec), program) << exec;
    }
    // A backslash escapes a space, single quotes group words, \" is a literal quote inside double
    // quotes, and %% becomes a single %.
    EXPECT_EQ(commandWords("a\\ b 'c d' \"e\\\"f\" 100%%"),
              (std::vector<std::string>{"a b", "c d", "e\"f", "100%"}));
    EXPECT_EQ(desktopUnescaped("a\\sb\\\\n\\t"), "a b\\n\t");
}

TEST(KeyFile, WithKeyReplacesOrAddsOnlyThatKey) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        // Added at the end of its group, before the next one.
        {"[Desktop Entry]\nName=A\n\n[Desktop Action X]\nHidden=false\n",
         "[Desktop Entry]\nName=A\n\nHidden=true\n[Desktop Action X]\nHidden=false\n"},
        // Replaced where it stands; a later duplicate dropped.
        {"# keep\n[Desktop Entry]\nHidden = false\nName=A\nHidden=false\n",
         "# keep\n[Desktop Entry]\nHidden=true\nName=A\n"},
        // A comment that names the key stays.
        {"[Desktop Entry]\n#Hidden=false\nName=A",
         "[Desktop Entry]\n#Hidden=false\nName=A\nHidden=true\n"},
        // No such group: appended.
        {"Name=A\n", "Name=A\n[Desktop Entry]\nHidden=true\n"},
    };
    for (const Case& each : cases) {
        // The spaced "Hidden = false" comes back as "Hidden=true". Text with no final newline
        // gains one before the added line, and every other line is kept as written.
        EXPECT_EQ(withKey(each.text, "Desktop Entry", "Hidden", "true"), each.expected)
            << each.text;
    }
}

// The encoding such as .UTF-8 is dropped, then candidates run from most to least specific:
// lang_COUNTRY@MOD, lang_COUNTRY, lang@MOD, lang. A candidate already listed is not repeated, so
// nl_NL adds only itself. C, POSIX and the empty name add nothing.
TEST(KeyFile, DesktopLocalesGoFromTheFullNameToTheLanguage) {
    using Locales = std::vector<std::string>;
    const struct {
        Locales languages;
        Locales locales;
    } cases[] = {
        {{"de_DE.UTF-8"}, {"de_DE", "de"}},
        {{"sr_RS.UTF-8@latin"}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
        {{"fr"}, {"fr"}},
        {{"nl_BE", "nl_NL.UTF-8", "en_US.UTF-8"}, {"nl_BE", "nl", "nl_NL", "en_US", "en"}},
        {{"C"}, {}},
        {{"C.UTF-8"}, {}},
        {{"POSIX"}, {}},
        {{""}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.empty() ? std::string("none") : c.languages.front());
        EXPECT_EQ(desktopLocales(c.languages), c.locales);
    }
}

// The first candidate with a non-empty translation wins, otherwise the plain key is used. sr_RS
// only tries sr_RS and sr, so it misses sr@latin. ja is absent, so de is used. A key that is
// missing entirely gives nullopt.
TEST(KeyFile, LocalizedValuesTakeTheBestTranslationPresent) {
    const KeyFile file = KeyFile::parse("[Desktop Entry]\n"
                                        "Name=Image Viewer\n"
                                        "Name[de]=Bildbetrachter\n"
                                        "Name[de_AT]=Bildbetrachter (AT)\n"
                                        "Name[fr]=\n"
                                        "Name[sr@latin]=Pregledač slika\n",
                                        KeyFile::Syntax::desktopEntry);
    const auto name = [&file](const std::vector<std::string>& languages) {
        return file.localizedValue("Desktop Entry", "Name", desktopLocales(languages));
    };
    EXPECT_EQ(name({"de_AT.UTF-8"}), "Bildbetrachter (AT)");
    EXPECT_EQ(name({"de_DE.UTF-8"}), "Bildbetrachter");
    EXPECT_EQ(name({"de"}), "Bildbetrachter");
    EXPECT_EQ(name({"sr_RS@latin"}), "Pregledač slika");
    EXPECT_EQ(name({"sr_RS"}), "Image Viewer");
    // An empty translation is no translation.
    EXPECT_EQ(name({"fr_FR.UTF-8"}), "Image Viewer");
    EXPECT_EQ(name({"ja_JP.UTF-8", "de_DE.UTF-8"}), "Bildbetrachter");
    EXPECT_EQ(name({}), "Image Viewer");
    EXPECT_EQ(file.localizedValue("Desktop Entry", "Comment", desktopLocales({"de"})),
              std::nullopt);
}

// The name is unescaped after the lookup, so \s reads as a space. With an empty plain Name and no
// languages, nothing is returned.
TEST(KeyFile, DesktopEntryNamesFollowTheUsersLanguages) {
    const TempDir dir;
    const std::string entry = dir / "viewer.desktop";
    testsupport::writeFile(entry, "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Image\\sViewer\n"
                                  "Name[de]=Bild\\sbetrachter\n");
    const std::string unnamed = dir / "unnamed.desktop";
    testsupport::writeFile(unnamed, "[Desktop Entry]\nName[de]=Nur Deutsch\nName=\n");
    // Each call makes its own scope, and the German one ends at its closing brace before the plain
    // one is created.
    const auto inLanguages = [](std::vector<std::string> languages) {
        Environment environment = *Environment::current();
        environment.languages = std::move(languages);
        return std::make_unique<ScopedEnvironment>(std::move(environment));
    };
    {
        const auto german = inLanguages({"de_DE.UTF-8"});
        EXPECT_EQ(desktopEntryName(entry), "Bild betrachter");
        // A translation stands in for a missing name.
        EXPECT_EQ(desktopEntryName(unnamed), "Nur Deutsch");
    }
    const auto plain = inLanguages({});
    EXPECT_EQ(desktopEntryName(entry), "Image Viewer");
    EXPECT_EQ(desktopEntryName(unnamed), std::nullopt);
    EXPECT_EQ(desktopEntryName(dir / "missing.desktop"), std::nullopt);
}

} // namespace
} // namespace ferrow::platform

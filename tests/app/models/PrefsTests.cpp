/*
 * Checks how Prefs reads, stores and announces settings through a QSettings file that
 * TemporarySettings provides, optionally seeded with ini text. Each test builds a Prefs with
 * file.prefs(), then reads scalars by key or the ferrow scan option structs that junkOptions and
 * clutterOptions fill from those keys. A read falls back to the key's default whenever the key is
 * absent or its text does not parse as the expected type, and set writes through to the file and
 * emits changed with the key. The last test drives Prefs::userSettings against named pipes to show
 * that opening returns in time.
 */
#include "models/DisplayText.h"
#include "models/Prefs.h"

#include "app/support/TemporarySettings.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace brimvale {
namespace {

using testsupport::TemporarySettings;

TEST(Prefs, TwelveDefaultsApplyWhileNothingIsStored) {
    const TemporarySettings file;
    const auto prefs = file.prefs();
    // The count pins the defaults table, so adding or dropping a key shows up here as well as in
    // the reads below.
    EXPECT_EQ(Prefs::defaults().size(), 12u);

    EXPECT_EQ(prefs->integer("installerAgeDays"), 14);
    EXPECT_EQ(prefs->integer("nodeModulesAgeDays"), 90);
    EXPECT_EQ(prefs->integer("largeFileMB"), 100);
    EXPECT_EQ(prefs->integer("oldFileDays"), 365);
    EXPECT_EQ(prefs->integer("unusedAppDays"), 180);
    EXPECT_TRUE(prefs->boolean("includeSystemJunk"));
    EXPECT_DOUBLE_EQ(prefs->real("similarStrictness"), 0.45);
    EXPECT_TRUE(prefs->stringList("exclusions").isEmpty());
    EXPECT_FALSE(prefs->boolean("onboarded"));
    EXPECT_TRUE(prefs->boolean("showMenuBar"));
    EXPECT_TRUE(prefs->boolean("shareDiagnostics"));
    EXPECT_TRUE(prefs->boolean("keepRunning"));

    const ferrow::JunkScanOptions junk = prefs->junkOptions();
    EXPECT_EQ(junk.installerAgeDays, 14);
    EXPECT_EQ(junk.nodeModulesAgeDays, 90);
    EXPECT_TRUE(junk.projectRoots.empty());
    EXPECT_TRUE(junk.includeSystem);
    EXPECT_TRUE(junk.exclusions.empty());

    const ferrow::ClutterOptions clutter = prefs->clutterOptions();
    // largeFileMB counts decimal megabytes: the default 100 becomes 100 × 1'000'000 bytes, the
    // same scale the stored value of 1 is checked against with sizeText.
    EXPECT_EQ(clutter.minimumLargeSize, 100'000'000);
    EXPECT_EQ(clutter.oldAfterDays, 365);
    EXPECT_EQ(clutter.minimumOldSize, 10'485'760);
    // The roots are compared with a default-built ClutterOptions, so with nothing stored Prefs
    // leaves them as the struct's own default.
    EXPECT_EQ(clutter.roots, ferrow::ClutterOptions().roots);
    EXPECT_TRUE(clutter.exclusions.empty());
}

// Values as another process finds them in the file: every scalar comes back as text.
TEST(Prefs, ValuesOfTheWrongTypeOrDamagedReadAsTheDefault) {
    // QSettings cannot turn any of this text into the wanted type. abc and an empty value are no
    // number, 12.5 is not whole, and 99999999999 exceeds a 32-bit int. maybe and 0 are not taken
    // as booleans, and nan is not taken as a real. @Invalid() is how QSettings writes an invalid
    // QVariant, for a scalar and a list alike.
    const TemporarySettings file("[General]\n"
                                 "largeFileMB=abc\n"
                                 "oldFileDays=12.5\n"
                                 "installerAgeDays=99999999999\n"
                                 "nodeModulesAgeDays=\n"
                                 "includeSystemJunk=maybe\n"
                                 "showMenuBar=0\n"
                                 "similarStrictness=nan\n"
                                 "keepRunning=@Invalid()\n"
                                 "exclusions=@Invalid()\n");
    const auto prefs = file.prefs();
    EXPECT_EQ(prefs->integer("largeFileMB"), 100);
    EXPECT_EQ(prefs->integer("oldFileDays"), 365);
    EXPECT_EQ(prefs->integer("installerAgeDays"), 14);
    EXPECT_EQ(prefs->integer("nodeModulesAgeDays"), 90);
    EXPECT_TRUE(prefs->boolean("includeSystemJunk"));
    EXPECT_TRUE(prefs->boolean("showMenuBar"));
    EXPECT_DOUBLE_EQ(prefs->real("similarStrictness"), 0.45);
    EXPECT_TRUE(prefs->boolean("keepRunning"));
    EXPECT_TRUE(prefs->stringList("exclusions").isEmpty());
    // The fallback also holds inside the scan options, so a damaged key reaches the structs as its
    // default.
    EXPECT_EQ(prefs->clutterOptions().minimumLargeSize, 100'000'000);
    EXPECT_EQ(prefs->junkOptions().installerAgeDays, 14);
}

TEST(Prefs, StoredValuesWinAndReachTheScanOptions) {
    // The exclusions line follows QSettings list syntax: commas split entries and double quotes
    // keep a comma inside one, giving /tmp/a and "/tmp/b, c".
    const TemporarySettings file("[General]\n"
                                 "largeFileMB=1\n"
                                 "oldFileDays=30\n"
                                 "installerAgeDays=7\n"
                                 "includeSystemJunk=false\n"
                                 "similarStrictness=0.3\n"
                                 "exclusions=/tmp/a, \"/tmp/b, c\"\n"
                                 "projectRoots=~/Code\n");
    const auto prefs = file.prefs();
    const ferrow::ClutterOptions clutter = prefs->clutterOptions();
    // "Large files over 1 MB" means what a size shown as "1 MB" means.
    EXPECT_EQ(clutter.minimumLargeSize, 1'000'000);
    EXPECT_EQ(sizeText(clutter.minimumLargeSize, QLocale::c()), "1 MB");
    EXPECT_EQ(clutter.oldAfterDays, 30);
    EXPECT_EQ(clutter.exclusions, (std::vector<std::string>{"/tmp/a", "/tmp/b, c"}));

    const ferrow::JunkScanOptions junk = prefs->junkOptions();
    EXPECT_EQ(junk.installerAgeDays, 7);
    EXPECT_FALSE(junk.includeSystem);
    // Both structs draw their exclusions from the one exclusions key.
    EXPECT_EQ(junk.exclusions, clutter.exclusions);
    // Taken literally: no home expansion.
    EXPECT_EQ(junk.projectRoots, (std::vector<std::string>{"~/Code"}));
    EXPECT_DOUBLE_EQ(prefs->real("similarStrictness"), 0.3);
}

TEST(Prefs, SetValuesSurviveTheFileAndAnnounceTheKey) {
    const TemporarySettings file;
    {
        const auto prefs = file.prefs();
        QSignalSpy changed(prefs.get(), &Prefs::changed);
        // Each of the four set calls emits changed once with its key as the first argument, the
        // empty list included.
        prefs->set("largeFileMB", 250);
        prefs->set("onboarded", true);
        prefs->set("projectRoots", QStringList{});
        prefs->set("exclusions", QStringList{"/only/one"});
        ASSERT_EQ(changed.count(), 4);
        EXPECT_EQ(changed.at(0).at(0).toString(), "largeFileMB");
    }
    // This Prefs sees only what reached the file, because the first one was destroyed at the end
    // of the block.
    const auto reread = file.prefs();
    EXPECT_EQ(reread->integer("largeFileMB"), 250);
    EXPECT_TRUE(reread->boolean("onboarded"));
    // An empty list behaves as an absent key; a list of one survives the file's plain text.
    EXPECT_TRUE(reread->junkOptions().projectRoots.empty());
    EXPECT_EQ(reread->junkOptions().exclusions, (std::vector<std::string>{"/only/one"}));
}

TEST(Prefs, OptionsAreReadAnewAtEveryRead) {
    const TemporarySettings file;
    const auto prefs = file.prefs();
    // junkOptions returns a value snapshot: the earlier struct keeps 14 after the set, while a
    // fresh call reads 3.
    const ferrow::JunkScanOptions before = prefs->junkOptions();
    prefs->set("installerAgeDays", 3);
    EXPECT_EQ(before.installerAgeDays, 14);
    EXPECT_EQ(prefs->junkOptions().installerAgeDays, 3);
}

// QSettings reads the user's file and the organization's beside it with a blocking open: a pipe in
// the place of either would hold the start for ever. It is left alone, and the settings still
// work for the run; a regular file is read and written as ever.
TEST(Prefs, UserSettingsNeverWaitOnAPipe) {
    using ferrow::testsupport::NamedPipe;
    const std::string config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    struct Case {
        const char* file;
        bool pipe; // else a regular file holding 300
    };
    // The first two cases put a pipe where the user file and where the organization file would
    // sit. The third puts a regular file holding 300 at the user file's place.
    const std::vector<Case> cases{
        {"Brimvale/Brimvale.ini", true},
        {"Brimvale.ini", true},
        {"Brimvale/Brimvale.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clearing the config folder first keeps one case's pipe or file from carrying over into
        // the next.
        ferrow::testsupport::removeTree(config);
        const std::string path = config + "/" + c.file;
        // The vector stays empty in the regular-file case, so returnsInTime gets pipes only when
        // there are pipes.
        std::vector<NamedPipe> pipes;
        if (c.pipe) {
            pipes.emplace_back(path);
        } else {
            ferrow::testsupport::writeFile(path, "[General]\nlargeFileMB=300\n");
        }
        std::unique_ptr<QSettings> settings;
        EXPECT_TRUE(
            ferrow::testsupport::returnsInTime([&] { settings = Prefs::userSettings(); }, pipes));
        ASSERT_NE(settings, nullptr);
        Prefs prefs(std::move(settings));
        // With a pipe in place the stored value is never read, so largeFileMB gives its default of
        // 100. The regular file gives its stored 300.
        EXPECT_EQ(prefs.integer("largeFileMB"), c.pipe ? 100 : 300);
        // Setting still takes effect with a pipe in place, as the read of 250 that follows shows.
        prefs.set("largeFileMB", 250);
        EXPECT_EQ(prefs.integer("largeFileMB"), 250);
        struct stat status {};
        // lstat examines the entry itself rather than following it. A pipe must still be a FIFO
        // afterwards and must not have been replaced by a written file.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_EQ(S_ISFIFO(status.st_mode), c.pipe) << "a pipe is left in its place";
        if (!c.pipe) {
            // Only the regular file is expected to carry the new value on disk.
            EXPECT_NE(ferrow::testsupport::readFile(path).find("largeFileMB=250"),
                      std::string::npos);
        }
    }
    ferrow::testsupport::removeTree(config);
}

} // namespace
} // namespace brimvale

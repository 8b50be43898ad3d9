/*
 * Checks that uninstalling moves an application's bundle and its Library leftovers into a Trash
 * below a temporary home, and that only the leftovers form a record that can be put back. The
 * fixture builds one bundle, points the environment at the temporary directory and takes the one
 * application the inventory lists. Each test then finds leftovers with LeftoverFinder, passes them
 * to AppInventory::uninstall, and checks the CleanOutcome, the Trash folder and Trasher's history.
 */
#include "support/AppFixtures.h"

#include "host/apps/AppInventory.h"
#include "host/apps/LeftoverFinder.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace testsupport;

// An application installed below a fake home, with its own Trash and history.
class UninstallTest : public ::testing::Test {
protected:
    // scoped_ is built from environment(), which reads dir_. dir_ must stay declared before
    // scoped_, because members are initialized in declaration order.
    UninstallTest() : scoped_(environment()) {
        makeBundle(bundle(), {{"CFBundleName", "Editor"},
                              {"CFBundleIdentifier", "com.example.editor"},
                              {"CFBundleExecutable", "editor"}});
        writeFileOfSize(bundle() + "/Contents/Resources/data.bin", 20000);
        // The scan runs under the scoped environment, so it sees only the temporary home. Any
        // count but one stops the fixture before a test can use the wrong entry.
        const auto apps = AppInventory::scan();
        if (apps.size() != 1) {
            throw std::runtime_error("the fixture's application was not listed");
        }
        app_ = apps[0];
    }

    // Starts from the current environment and moves only the home, data, application data and
    // application folders below dir_. trashed() builds its paths on that data folder.
    platform::Environment environment() const {
        platform::Environment env = *platform::Environment::current();
        env.home = dir_ / "home";
        env.dataHome = dir_ / "home/.local/share";
        env.applicationDataFolder = dir_ / "home/.local/share/Brimvale";
        env.applicationFolders = {dir_ / "home/Applications"};
        return env;
    }
    std::string bundle() const { return dir_ / "home/Applications/Editor.app"; }
    std::string library(const std::string& relative) const {
        return dir_ / ("home/Library/" + relative);
    }
    std::string trashed(const std::string& name) const {
        return dir_ / ("home/.local/share/Trash/files/" + name);
    }

    TempDir dir_;
    platform::ScopedEnvironment scoped_;
    InstalledApp app_;
};

TEST_F(UninstallTest, MovesBundleAndLeftoversAndPutBackRestoresOnlyTheLeftovers) {
    const std::vector<std::string> files{"Caches/com.example.editor/cache.db",
                                         "Preferences/com.example.editor.plist",
                                         "Application Support/Editor/notes.txt"};
    for (const std::string& file : files) {
        writeFileOfSize(library(file), 8192);
    }
    const auto leftovers = LeftoverFinder::leftovers(app_);
    ASSERT_EQ(leftovers.size(), 3u);
    std::int64_t leftoverBytes = 0;
    for (const Leftover& leftover : leftovers) {
        leftoverBytes += leftover.size;
    }

    const CleanOutcome outcome = AppInventory::uninstall(app_, leftovers);

    EXPECT_THAT(outcome.failures, ::testing::IsEmpty());
    // The four are the bundle plus three leftovers. app_.size is above 20000 because data.bin
    // alone is 20000 bytes and the bundle holds more.
    EXPECT_EQ(outcome.removedCount, 4);
    EXPECT_EQ(outcome.freed, leftoverBytes + app_.size);
    EXPECT_GT(app_.size, 20000);
    EXPECT_FALSE(paths::exists(bundle()));
    EXPECT_TRUE(paths::exists(trashed("Editor.app/Contents/Resources/data.bin")));
    for (const std::string& file : files) {
        EXPECT_FALSE(paths::exists(library(file))) << file;
    }

    // The bundle is trashed but not recorded: the one history record lists only the three
    // leftovers. Putting it back restores those three, leaves Editor.app in the Trash and empties
    // the history.
    const auto history = Trasher::shared().history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].title, "Removed Editor leftovers");
    ASSERT_EQ(history[0].entries.size(), 3u);
    ASSERT_TRUE(outcome.recordID.has_value());

    EXPECT_EQ(Trasher::shared().putBack(*outcome.recordID), 3);
    for (const std::string& file : files) {
        EXPECT_TRUE(paths::exists(library(file))) << file;
    }
    EXPECT_FALSE(paths::exists(bundle()));
    EXPECT_TRUE(paths::exists(trashed("Editor.app")));
    EXPECT_THAT(Trasher::shared().history(), ::testing::IsEmpty());
}

TEST_F(UninstallTest, WithoutLeftoversOnlyTheBundleCountsAndNothingIsRecorded) {
    const CleanOutcome outcome = AppInventory::uninstall(app_, {});
    EXPECT_THAT(outcome.failures, ::testing::IsEmpty());
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.removed, std::vector<std::string>{app_.url});
    EXPECT_EQ(outcome.freed, app_.size);
    // Without leftovers no record is made, though the bundle is still trashed.
    EXPECT_EQ(outcome.recordID, std::nullopt);
    EXPECT_TRUE(paths::exists(trashed("Editor.app")));
    EXPECT_THAT(Trasher::shared().history(), ::testing::IsEmpty());
}

TEST_F(UninstallTest, ABundleThatStaysIsOneFailureAndTheLeftoversStayInTheTrash) {
    struct Case {
        std::string bundle;
        std::string failurePath;
        std::string reason;
        FailureKind kind;
    };
    // The bundle fails in two ways: a path under /bin is refused as protected, and a path that
    // does not exist is missing. path shows the home as "~", while given keeps the path as passed.
    const std::vector<Case> cases{
        {"/bin/Editor.app", "/bin/Editor.app", "Refused a protected location",
         FailureKind::refused},
        {bundle() + "-gone", "~/Applications/Editor.app-gone", "No such file or directory",
         FailureKind::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        // Rewritten on each pass because the previous pass moved it to the Trash.
        const std::string cache = library("Caches/com.example.editor/cache.db");
        writeFileOfSize(cache, 8192);
        InstalledApp app = app_;
        app.url = c.bundle;
        // Only app.url changes, so the cache is still found as the one leftover.
        const auto leftovers = LeftoverFinder::leftovers(app);
        ASSERT_EQ(leftovers.size(), 1u);

        const CleanOutcome outcome = AppInventory::uninstall(app, leftovers);

        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].path, c.failurePath);
        EXPECT_EQ(outcome.failures[0].reason, c.reason);
        EXPECT_EQ(outcome.failures[0].kind, c.kind);
        EXPECT_EQ(outcome.failures[0].given, c.bundle);
        EXPECT_EQ(outcome.removed, std::vector<std::string>{leftovers[0].url});
        EXPECT_EQ(outcome.removedCount, 1);
        // Only the leftover counts, yet it is still recorded. The real bundle stays in place
        // because app.url pointed elsewhere.
        EXPECT_EQ(outcome.freed, leftovers[0].size);
        EXPECT_FALSE(paths::exists(cache));
        EXPECT_TRUE(outcome.recordID.has_value());
        EXPECT_TRUE(paths::exists(bundle()));
    }
}

} // namespace
} // namespace ferrow

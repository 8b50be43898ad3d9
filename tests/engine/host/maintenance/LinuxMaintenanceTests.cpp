// The maintenance tasks on a Linux desktop: each task runs the Linux command the environment's
// command table names, and a task whose command is not installed is not offered.
#include "host/maintenance/Maintenance.h"

#include "platform/Environment.h"
#include "support/FakeAdminBackend.h"
#include "support/FakeCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ferrow {
namespace {

using testsupport::FakeAdminBackend;
using testsupport::FakeCommand;
using testsupport::TempDir;
using Calls = std::vector<std::vector<std::string>>;

// Every program the Linux tasks may use. Each is pointed at a missing path unless a test installs
// it.
const std::vector<std::string> linuxCommands{
    "resolvectl",           "sync",    "localsearch", "tracker3", "update-desktop-database",
    "update-mime-database", "fc-cache"};

// Fake programs in a folder of their own, a captured /proc and no program of the other platform.
class LinuxMaintenanceTest : public ::testing::Test {
protected:
    // An environment whose command table finds only the programs `installed`.
    platform::ScopedEnvironment installing(const std::vector<std::string>& installed) {
        // Redirects /proc and the system library root into the temporary folder, and routes the
        // administrator backend to the fake.
        platform::Environment environment = *platform::Environment::current();
        environment.procRoot = proc / "proc";
        environment.systemLibraryRoot = proc / "no-system";
        environment.adminBackend = admin;
        for (const auto& name : linuxCommands) {
            // Every command first names a path that does not exist, so only the programs in
            // `installed` can be found.
            environment.commands[name] = bin / ("missing-" + name);
        }
        for (const auto& name : installed) {
            // insert_or_assign replaces a fake left from an earlier case with a fresh one, which a
            // plain insert would keep.
            fakes.insert_or_assign(name, FakeCommand(bin, name, ""));
            environment.commands[name] = fakes.at(name).path();
        }
        return platform::ScopedEnvironment(std::move(environment));
    }

    // Quotes a path the way the expected task commands quote theirs.
    static std::string q(const std::string& path) { return "'" + path + "'"; }
    std::string dropCaches() const { return proc / "proc/sys/vm/drop_caches"; }
    // Read from the current environment, so it follows whichever scope is active.
    static std::string dataHome() { return platform::Environment::current()->dataHome; }
    static std::vector<std::string> ids(const std::vector<MaintenanceTask>& tasks) {
        std::vector<std::string> out;
        for (const auto& task : tasks) {
            out.push_back(task.id);
        }
        return out;
    }

    TempDir bin;
    TempDir proc;
    std::map<std::string, FakeCommand> fakes;
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
};

TEST_F(LinuxMaintenanceTest, EachTaskRunsItsLinuxCommand) {
    // The drop_caches file and both data folders are created so the purge and launchservices tasks
    // can be offered.
    testsupport::writeFile(dropCaches(), "0\n");
    testsupport::makeDirs(dataHome() + "/applications");
    testsupport::makeDirs(dataHome() + "/mime/packages");
    const auto scope = installing(linuxCommands);

    const auto tasks = Maintenance::tasks();
    // Seven commands yield five tasks. launchservices combines two commands, and spotlight uses
    // localsearch although tracker3 is installed too.
    ASSERT_EQ(ids(tasks),
              (std::vector<std::string>{"dns", "purge", "spotlight", "launchservices", "fonts"}));
    // Maps each task id to whether it needs the administrator and the shell commands it shows.
    const std::map<std::string, std::pair<bool, std::vector<std::string>>> expected{
        {"dns", {true, {q(fakes.at("resolvectl").path()) + " flush-caches"}}},
        {"purge", {true, {q(fakes.at("sync").path()) + " && echo 3 > " + q(dropCaches())}}},
        {"spotlight", {false, {q(fakes.at("localsearch").path()) + " reset --filesystem"}}},
        {"launchservices",
         {false,
          {q(fakes.at("update-desktop-database").path()) + " " + q(dataHome() + "/applications"),
           q(fakes.at("update-mime-database").path()) + " " + q(dataHome() + "/mime")}}},
        {"fonts", {false, {q(fakes.at("fc-cache").path()) + " -f"}}},
    };
    for (const auto& task : tasks) {
        SCOPED_TRACE(task.id);
        EXPECT_EQ(task.needsAdmin, expected.at(task.id).first);
        EXPECT_EQ(task.commands, expected.at(task.id).second);
    }

    // The administrator tasks are the helper's, run as the superuser with the system's own
    // programs: here its run is only recorded.
    admin->answerOk("ok\tdns\nok\tpurge\n");
    const auto results = Maintenance::run(tasks);
    for (const auto& [id, result] : results) {
        EXPECT_TRUE(result.succeeded()) << id;
    }
    // The administrator tasks never run the local fakes, and the drop_caches file keeps its "0".
    EXPECT_EQ(fakes.at("resolvectl").calls(), Calls{});
    EXPECT_EQ(fakes.at("sync").calls(), Calls{});
    EXPECT_EQ(testsupport::readFile(dropCaches()), "0\n");
    EXPECT_EQ(fakes.at("localsearch").calls(), (Calls{{"reset", "--filesystem"}}));
    // tracker3 stays unused because localsearch is preferred.
    EXPECT_EQ(fakes.at("tracker3").calls(), Calls{});
    EXPECT_EQ(fakes.at("update-desktop-database").calls(), (Calls{{dataHome() + "/applications"}}));
    EXPECT_EQ(fakes.at("update-mime-database").calls(), (Calls{{dataHome() + "/mime"}}));
    EXPECT_EQ(fakes.at("fc-cache").calls(), (Calls{{"-f"}}));
    // Both administrator tasks go in one helper call. Its prompt joins their titles with "and",
    // and its arguments carry that summary followed by the task ids.
    ASSERT_EQ(admin->calls().size(), 1u);
    const std::string summary = "Flush DNS cache and Free memory the system can free";
    EXPECT_EQ(admin->calls()[0].prompt, summary);
    EXPECT_EQ(admin->calls()[0].arguments,
              (std::vector<std::string>{"run-tasks", summary, "dns", "purge"}));
}

TEST_F(LinuxMaintenanceTest, ATaskWithoutItsCommandIsNotOffered) {
    struct Case {
        std::string name;
        std::vector<std::string> installed;
        bool dropCachesFile;
        std::vector<std::string> folders; // under the XDG data folder
        std::vector<std::string> offered;
    };
    // Each case lists which programs are installed and what exists on disk. A program alone is not
    // enough: sync needs the drop_caches file, update-desktop-database needs the applications
    // folder, and update-mime-database needs mime/packages, not just mime.
    const std::vector<Case> cases{
        {"nothing installed", {}, true, {"applications", "mime/packages"}, {}},
        {"fonts only", {"fc-cache"}, true, {}, {"fonts"}},
        {"no kernel switch to drop caches", {"sync"}, false, {}, {}},
        {"the older indexer", {"tracker3"}, false, {}, {"spotlight"}},
        {"no application folder of the user's", {"update-desktop-database"}, false, {}, {}},
        {"file types without their sources", {"update-mime-database"}, false, {"mime"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears /proc and the data folder so the files of one case never satisfy the next.
        testsupport::removeTree(proc / "proc");
        testsupport::removeTree(dataHome());
        if (c.dropCachesFile) {
            testsupport::writeFile(dropCaches(), "0\n");
        }
        for (const auto& folder : c.folders) {
            testsupport::makeDirs(dataHome() + "/" + folder);
        }
        const auto scope = installing(c.installed);
        const auto tasks = Maintenance::tasks();
        EXPECT_EQ(ids(tasks), c.offered);
        // With only tracker3 installed, spotlight falls back to it using the same reset arguments.
        if (c.offered == std::vector<std::string>{"spotlight"}) {
            EXPECT_EQ(tasks[0].commands, std::vector<std::string>{q(fakes.at("tracker3").path()) +
                                                                  " reset --filesystem"});
        }
    }
}

} // namespace
} // namespace ferrow

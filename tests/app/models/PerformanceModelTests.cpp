/*
 * Exercises the performance screen's model over a maintenance engine whose task table and gates
 * each test can change, a launchctl that records calls and answers as told, and an administrator
 * backend installed for the fixture's lifetime. The model is built lazily on first use, so a test
 * can set the table, gates and answers before it exists. Later table edits reach the model only
 * through load(). Launch agents are plain property-list files written into the fixture home's
 * LaunchAgents folder, and a load() lists them. Runs, switches and removals return futures that
 * the tests wait on while the GUI event loop keeps turning.
 */
#include "models/modules/PerformanceModel.h"

#include "app/support/AppFixture.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/Waiting.h"
#include "support/FakeAdminBackend.h"
#include "support/FakeLaunchctl.h"
#include "support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::HeldMaintenance;
using testsupport::waitFor;
using testsupport::waitUntil;

// The braces list the values in the order MaintenanceTask takes them: id, title, description,
// icon, admin flag, commands, recommended. That differs from this helper's parameter order. For
// example, task("a", false, true, {"true"}) gives title "Task a" and description "Does a", and it
// is recommended.
ferrow::MaintenanceTask task(std::string id, bool admin, bool recommended,
                             std::vector<std::string> commands) {
    return {id, "Task " + id, "Does " + id, "gearshape", admin, std::move(commands), recommended};
}

// Creates the parent folders first, so the first agent written into a fresh home still lands. The
// Program key is written only when a program path is given, which is what the broken-item test
// relies on.
void writeAgent(const std::string& path, const std::string& label,
                const std::optional<std::string>& program) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>Label</key><string>" << label << "</string>";
    if (program) {
        out << "<key>Program</key><string>" << *program << "</string>";
    }
    out << "</dict></plist>\n";
}

class PerformanceModelTest : public ::testing::Test {
protected:
    // Only "a" is recommended, which gives the initial selection {"a"}. "b" needs the
    // administrator prompt. "c" prints to standard error and exits with status 3, which gives the
    // failure text checked later.
    PerformanceModelTest() {
        maintenance->table = {task("a", false, true, {"true"}), task("b", true, false, {"true"}),
                              task("c", false, false, {"echo 'disk is busy' >&2; exit 3"})};
    }

    // Every engine but maintenance is the standard one. Once built, the same model is returned, so
    // a test that changes gates must do so before its first call if the change has to be seen at
    // construction.
    PerformanceModel& model() {
        if (!app_) {
            EngineServices engines = EngineServices::standard();
            engines.maintenance = maintenance;
            app_ = fixture.make(engines);
        }
        return app_->performance();
    }
    // Agents written here are what load() lists as launch items.
    std::string agentsFolder() const { return fixture.home.path("Library/LaunchAgents"); }

    AppFixture fixture;
    ferrow::testsupport::FakeLaunchctl launchctl;
    std::shared_ptr<ferrow::testsupport::FakeAdminBackend> admin =
        std::make_shared<ferrow::testsupport::FakeAdminBackend>();
    // Members are initialized in declaration order, so admin already exists when the backend is
    // installed. They are destroyed in reverse, so this scope ends before admin is released.
    ferrow::platform::ScopedEnvironment adminScope = ferrow::testsupport::useAdminBackend(admin);
    std::shared_ptr<HeldMaintenance> maintenance = std::make_shared<HeldMaintenance>();

private:
    // Declared last, so the app is destroyed before the environment scope, the launchctl and the
    // maintenance engine it uses.
    std::unique_ptr<AppModel> app_;
};

TEST(PerformanceTab, LabelsRoundTripAndOtherTextsGiveNoTab) {
    // Every tab's label maps back to that tab. Matching is exact: the same words in lower case, or
    // an empty text, give no tab.
    for (const auto tab : PerformanceModel::allTabs) {
        EXPECT_EQ(PerformanceModel::tabFromLabel(PerformanceModel::label(tab)), tab);
    }
    EXPECT_EQ(PerformanceModel::tabFromLabel("Running Apps"), PerformanceModel::Tab::runningApps);
    EXPECT_FALSE(PerformanceModel::tabFromLabel("running apps"));
    EXPECT_FALSE(PerformanceModel::tabFromLabel(""));
}

TEST_F(PerformanceModelTest, StartsOnMaintenanceWithTheRecommendedTasksChecked) {
    EXPECT_EQ(model().tab(), PerformanceModel::Tab::maintenance);
    EXPECT_EQ(model().selectedTasks(), (std::set<std::string>{"a"}));
    EXPECT_TRUE(model().results().empty());
    EXPECT_FALSE(model().running());
    // No load has happened yet, so loaded() stays false even though the task table is known.
    EXPECT_FALSE(model().loaded());
}

// Checked C, then A: the run takes them in table order, on a worker, and keeps each task's own
// result; a failing command's error output is the failure text.
TEST_F(PerformanceModelTest, RunsCheckedTasksInTableOrderAndKeepsEachResult) {
    // Clearing first drops the recommended "a", and checking "c" before "a" shows that the order
    // of clicks does not decide the run order.
    model().setSelectedTasks({});
    model().setTaskSelected("c", true);
    model().setTaskSelected("a", true);
    // A default Gate starts closed, so the engine's run blocks on the worker until the test opens
    // it.
    maintenance->runGate = {};

    QSignalSpy results(&model(), &PerformanceModel::resultsChanged);
    const QFuture<void> run = model().runSelected();
    EXPECT_TRUE(model().running());
    EXPECT_TRUE(model().results().empty());
    // resultsChanged fires once as the old results are cleared at the start, before any task has
    // finished.
    EXPECT_EQ(results.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return maintenance->runs().size() == 1; }));
    // All checked tasks reach the engine in a single call, sorted by table position and not by
    // check order.
    EXPECT_EQ(maintenance->runs()[0], (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(model().running()); // still held on its worker; the GUI thread goes on

    maintenance->runGate.open();
    ASSERT_TRUE(waitFor(run));
    EXPECT_FALSE(model().running());
    ASSERT_EQ(model().results().size(), 2u);
    EXPECT_TRUE(model().results().at("a").succeeded());
    ASSERT_FALSE(model().results().at("c").succeeded());
    // The failure text is the command's standard error verbatim, trailing newline included.
    EXPECT_EQ(model().results().at("c").failure()->description(), "disk is busy\n");
    EXPECT_EQ(model().selectedTasks(), (std::set<std::string>{"a", "c"}));
}

TEST_F(PerformanceModelTest, CancelledPromptFailsOnlyTheAdministratorTasks) {
    // Only the administrator task "b" meets the prompt, so "a" still succeeds in the same run.
    admin->answerCancelled();
    model().setSelectedTasks({"a", "b"});
    ASSERT_TRUE(waitFor(model().runSelected()));
    EXPECT_TRUE(model().results().at("a").succeeded());
    ASSERT_FALSE(model().results().at("b").succeeded());
    EXPECT_EQ(model().results().at("b").failure()->description(),
              "The administrator password prompt was cancelled.");

    // No task checked: the engine gets an empty list, the old results are gone.
    model().setSelectedTasks({});
    // An empty selection still calls the engine, with an empty list, and clearing results is what
    // empties them.
    ASSERT_TRUE(waitFor(model().runSelected()));
    EXPECT_TRUE(maintenance->runs().back().empty());
    EXPECT_TRUE(model().results().empty());
}

// A row that leaves the table takes its check with it, so the Run button never counts a task it
// would not run; ids of unknown rows are never stored.
TEST_F(PerformanceModelTest, SelectionKeepsOnlyIdsOfExistingRows) {
    // "ghost" matches no row, so it is dropped as it is set and not later.
    model().setSelectedTasks({"a", "c", "ghost"});
    EXPECT_EQ(model().selectedTasks(), (std::set<std::string>{"a", "c"}));

    // Removing "c" from the table takes effect only at the next load, which then prunes "c" from
    // the selection and signals the change once.
    maintenance->table.pop_back();
    QSignalSpy selection(&model(), &PerformanceModel::selectedTasksChanged);
    ASSERT_TRUE(waitFor(model().load()));
    EXPECT_EQ(model().tasks().size(), 2u);
    EXPECT_EQ(model().selectedTasks(), (std::set<std::string>{"a"}));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_TRUE(model().loaded());
}

TEST_F(PerformanceModelTest, StartupItemsAreListedByOwnerAsPeopleReadNames) {
    // The files are written out of order. The expected order puts "App2" before "app10" because 2
    // sorts below 10, and letter case is set aside.
    for (const std::string label : {"zeta", "app10", "beta", "App2"}) {
        writeAgent(agentsFolder() + "/" + label + ".plist", label, std::nullopt);
    }
    ASSERT_TRUE(waitFor(model().load()));
    std::vector<std::string> owners;
    for (const auto& item : model().launchItems()) {
        owners.push_back(item.owner());
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"App2", "app10", "beta", "zeta"}));
}

TEST_F(PerformanceModelTest, BrokenItemsFollowTheProgramFile) {
    // An agent whose Program file exists is not broken. The plain agent has no Program key and is
    // never listed as broken. Deleting the helper makes its agent broken at the next load.
    const std::string program = fixture.home.file("bin/helper", 10);
    writeAgent(agentsFolder() + "/org.example.helper.plist", "org.example.helper", program);
    writeAgent(agentsFolder() + "/org.example.plain.plist", "org.example.plain", std::nullopt);
    ASSERT_TRUE(waitFor(model().load()));
    ASSERT_EQ(model().launchItems().size(), 2u);
    EXPECT_TRUE(model().brokenItems().empty());

    std::filesystem::remove(program);
    ASSERT_TRUE(waitFor(model().load()));
    ASSERT_EQ(model().brokenItems().size(), 1u);
    EXPECT_EQ(model().brokenItems()[0].label, "org.example.helper");
}

// The switch runs launchctl on a worker: while it is held the GUI thread keeps handling events;
// on success the list is reloaded, a failure comes back as its text and reloads nothing.
TEST_F(PerformanceModelTest, SwitchesALaunchItemOnAWorker) {
    writeAgent(agentsFolder() + "/org.example.agent.plist", "org.example.agent", std::nullopt);
    ASSERT_TRUE(waitFor(model().load()));
    ASSERT_EQ(model().launchItems().size(), 1u);
    const ferrow::LaunchItem item = model().launchItems()[0];
    // launchctl addresses the user's agents by this gui/<uid> domain, as the bootout and disable
    // calls checked below show.
    const std::string target =
        "gui/" + std::to_string(ferrow::platform::Environment::current()->uid);

    maintenance->switchGate = {};
    QSignalSpy reloads(&model(), &PerformanceModel::launchItemsChanged);
    // The answer for "disabled-user" reports the agent as disabled, so the reload after the switch
    // shows isDisabled.
    launchctl.answer("disabled-user", "\"org.example.agent\" => disabled\n");
    const auto change = model().setEnabled(item, false);
    bool guiRan = false;
    // A queued call runs only when the GUI thread handles events. Its running while the switch is
    // still held proves the work is off the GUI thread.
    QMetaObject::invokeMethod(
        &model(), [&guiRan] { guiRan = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return guiRan; }));
    EXPECT_FALSE(change.isFinished());
    maintenance->switchGate.open();
    // The outer optional says the future finished. The inner one holds failure text only when
    // launchctl refused.
    const auto failure = waitFor(change);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(*failure) << failure->value_or("").toStdString();
    EXPECT_FALSE(maintenance->switchOnGuiThread);
    const auto calls = launchctl.calls();
    const std::vector<std::vector<std::string>> switching(calls.begin(), calls.end());
    EXPECT_NE(std::ranges::find(switching,
                                std::vector<std::string>{"bootout", target + "/org.example.agent"}),
              switching.end());
    EXPECT_NE(std::ranges::find(switching,
                                std::vector<std::string>{"disable", target + "/org.example.agent"}),
              switching.end());
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_TRUE(model().launchItems()[0].isDisabled);

    // disable exits with status 1 and this error text. The text is returned as the failure, and
    // reloads stays at 1 because nothing is reloaded.
    launchctl.answer("disable", "", 1, "Not privileged to disable service.\n");
    const auto refused = waitFor(model().setEnabled(model().launchItems()[0], false));
    ASSERT_TRUE(refused && *refused);
    EXPECT_EQ(**refused, "Not privileged to disable service.\n");
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(PerformanceModelTest, RemovingAnAgentTrashesItAndReloads) {
    writeAgent(agentsFolder() + "/org.example.gone.plist", "org.example.gone", std::nullopt);
    ASSERT_TRUE(waitFor(model().load()));
    ASSERT_EQ(model().launchItems().size(), 1u);
    // The removal is recorded in the history, which gives recordID, and the plist goes to the
    // Trash under its own name.
    const auto outcome = waitFor(model().remove(model().launchItems()[0]));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->recordID.has_value());
    EXPECT_TRUE(model().launchItems().empty());
    EXPECT_EQ(fixture.home.trashContents(), (std::vector<std::string>{"org.example.gone.plist"}));
}

} // namespace
} // namespace brimvale

// The Performance screen's administrator actions while the administrator prompt (pkexec) is not
// installed: none is offered, each says why, and one asked for all the same runs nothing.
#include "screens/performance/MaintenancePane.h"
#include "screens/performance/RunningAppsPane.h"

#include "app/support/AppFixture.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/Waiting.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/results/CheckAllButtons.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::HeldMaintenance;

const QString missingPrompt =
    QStringLiteral("Needs the administrator prompt (pkexec), which is not installed.");

// The environment of a computer without pkexec, with the system's own backend.
ferrow::platform::Environment withoutPkexec(const std::string& folder) {
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.adminBackend.reset();
    environment.commands["pkexec"] = folder + "/no-pkexec";
    return environment;
}

// Whether a shown text of the widget reads `text`.
bool shows(const QWidget& widget, const QString& text) {
    for (const TextView* view : widget.findChildren<TextView*>()) {
        if (view->text() == text && view->isVisibleTo(&widget)) {
            return true;
        }
    }
    return false;
}

ferrow::MaintenanceTask task(std::string id, bool admin, std::string command) {
    return {id, "Task " + id, "Explains " + id, "gearshape", admin, {std::move(command)}, false};
}

class WithoutPrompt : public ::testing::Test {
protected:
    ferrow::testsupport::TempDir dir;
    ferrow::platform::ScopedEnvironment scope{withoutPkexec(dir.path())};
    AppFixture fixture;
};

TEST_F(WithoutPrompt, AnAdministratorTaskCannotBeCheckedSaysWhyAndRunsNothing) {
    auto maintenance = std::make_shared<HeldMaintenance>();
    const std::string ran = dir / "ran";
    ferrow::MaintenanceTask admin = task("a", true, "touch '" + ran + "'");
    admin.unavailable = missingPrompt.toStdString(); // as the engine marks it
    maintenance->table = {admin, task("b", false, "true")};
    EngineServices engines = EngineServices::standard();
    engines.maintenance = maintenance;
    const auto app = fixture.make(engines);
    MaintenancePane pane(app->performance());
    testsupport::prepare(pane, {700, 500});

    EXPECT_FALSE(pane.checkBox("a")->isEnabled());
    EXPECT_TRUE(pane.checkBox("b")->isEnabled());
    EXPECT_TRUE(shows(pane, missingPrompt));
    QTest::mouseClick(pane.checkAll()->checkAllButton(), Qt::LeftButton);
    EXPECT_EQ(app->performance().selectedTasks(), std::set<std::string>{"b"});
    EXPECT_EQ(pane.runButton()->text(), "Run 1 Tasks");

    // Asked for all the same, the task fails with the reason before anything runs.
    app->performance().setSelectedTasks({"a"});
    ASSERT_TRUE(testsupport::waitFor(app->performance().runSelected()));
    testsupport::drain();
    ASSERT_TRUE(pane.resultText("a"));
    EXPECT_EQ(pane.resultText("a")->text(), missingPrompt);
    EXPECT_FALSE(std::filesystem::exists(ran));
}

TEST_F(WithoutPrompt, FreeUpRamIsNotOfferedAndSaysWhy) {
    const auto app = fixture.make();
    RunningAppsPane pane(app->runningApps());
    testsupport::prepare(pane, {760, 520});
    EXPECT_FALSE(pane.freeButton()->isEnabled());
    EXPECT_EQ(pane.freeButton()->toolTip(), missingPrompt);
    EXPECT_EQ(pane.footerText()->text(), missingPrompt);
}

// With the prompt there, the same actions are offered as before.
TEST(WithPrompt, FreeUpRamIsOffered) {
    const ferrow::testsupport::TempDir dir;
    ferrow::platform::Environment environment = withoutPkexec(dir.path());
    ferrow::testsupport::writeFile(dir / "pkexec", "#!/bin/sh\nexit 126\n");
    ::chmod((dir / "pkexec").c_str(), 0755);
    environment.commands["pkexec"] = dir / "pkexec";
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));
    AppFixture fixture;
    const auto app = fixture.make();
    RunningAppsPane pane(app->runningApps());
    testsupport::prepare(pane, {760, 520});
    EXPECT_TRUE(pane.freeButton()->isEnabled());
    EXPECT_NE(pane.footerText()->text(), missingPrompt);
}

} // namespace
} // namespace brimvale

/*
 * Drives the Performance screen's panes over an application fixture whose maintenance engine the
 * test scripts: the maintenance pane's task rows, run button and results, the tab picker, and the
 * launch items pane's sections, broken-item banner, switches, footer errors and reloads.
 * HeldMaintenance serves a task table and holds runs behind a gate, while ScriptedLaunch records
 * every switch request and either applies it to its item list or hands back a set failure. Each
 * test builds a pane over the model, prepares it, waits for a load or a run, drains events, then
 * reads rows through the pane's lookups by task id or item path. Several tests keep a QPointer to
 * a row's widget from before a reload to show that the same widget, and the keyboard focus on it,
 * survive.
 */
#include "design/chrome/SegmentedControl.h"
#include "screens/performance/LaunchItemsPane.h"
#include "screens/performance/MaintenancePane.h"
#include "screens/performance/PerformanceScreen.h"
#include "screens/performance/Toggle.h"

#include "app/support/AppFixture.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/Waiting.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/progress/BusySpinner.h"
#include "design/results/CheckAllButtons.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/PerformanceModel.h"
#include "platform/Environment.h"
#include "platform/desktop/DesktopServices.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::HeldMaintenance;
using testsupport::waitUntil;

// Launch items the test sets and a switch that answers as told (launchctl's place).
class ScriptedLaunch final : public MaintenanceEngine {
public:
    // Returned as is by tasks().
    std::vector<ferrow::MaintenanceTask> table;
    // Returned by launchItems(); setEnabled edits it in place.
    std::vector<ferrow::LaunchItem> items;
    // When set, every switch request is refused with this text and the items are left unchanged.
    std::optional<std::string> switchFailure;
    // Every request as (label, enabled), recorded even when it is refused.
    std::vector<std::pair<std::string, bool>> switches;

    std::vector<ferrow::MaintenanceTask> tasks() override { return table; }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>&) override {
        return {};
    }
    std::vector<ferrow::LaunchItem> launchItems() override { return items; }
    // Records the request; without a set failure it turns the item with the same id on or off and
    // returns no error.
    std::optional<std::string> setEnabled(bool enabled, const ferrow::LaunchItem& item) override {
        switches.emplace_back(item.label, enabled);
        if (!switchFailure) {
            for (auto& listed : items) {
                if (listed.id() == item.id()) {
                    listed.isDisabled = !enabled;
                }
            }
        }
        return switchFailure;
    }
    ferrow::CleanOutcome remove(const ferrow::LaunchItem&) override { return {}; }
    void openLoginItemsSettings() override {}
    void reveal(const std::string&) override {}
};

// The task never needs administrator rights; recommended decides whether it starts out checked.
ferrow::MaintenanceTask task(std::string id, bool recommended, std::string command) {
    return {id,    "Task " + id,         "Explains " + id, "gearshape",
            false, {std::move(command)}, recommended};
}

ferrow::LaunchItem item(std::string label, ferrow::LaunchItem::Domain domain,
                        std::optional<std::string> program = std::nullopt) {
    ferrow::LaunchItem made;
    // The path is built from the label before the label is moved out.
    made.url = "/launch/" + label + ".plist";
    made.label = std::move(label);
    made.domain = domain;
    made.program = std::move(program);
    return made;
}

class MaintenanceScreenTest : public ::testing::Test {
protected:
    MaintenanceScreenTest() {
        // a is recommended and succeeds; b writes "stuck" to its error output and fails; c
        // succeeds. Only a starts out checked.
        maintenance->table = {task("a", true, "true"), task("b", false, "echo 'stuck' >&2; false"),
                              task("c", false, "true")};
        EngineServices engines = EngineServices::standard();
        engines.maintenance = maintenance;
        app = fixture.make(engines);
    }
    AppFixture fixture;
    // Initialised before the constructor body runs, so the body can fill its table.
    std::shared_ptr<HeldMaintenance> maintenance = std::make_shared<HeldMaintenance>();
    std::unique_ptr<AppModel> app;
};

// The button counts the checked tasks and keeps "Tasks" for every count; a run shows the spinner,
// disables the button, and ends with each task's own result under its row.
TEST_F(MaintenanceScreenTest, RunsTheCheckedTasksAndShowsEachResult) {
    MaintenancePane pane(app->performance());
    testsupport::prepare(pane, {700, 500});
    // Only the recommended task is checked at first, so the count is 1.
    EXPECT_EQ(pane.runButton()->text(), "Run 1 Tasks");
    EXPECT_TRUE(pane.runButton()->isEnabled());

    QTest::mouseClick(pane.checkAll()->uncheckAllButton(), Qt::LeftButton);
    // At a count of 0 the button still reads "Tasks" and is disabled.
    EXPECT_EQ(pane.runButton()->text(), "Run 0 Tasks");
    EXPECT_FALSE(pane.runButton()->isEnabled());
    QTest::mouseClick(pane.checkBox("b"), Qt::LeftButton);
    QTest::mouseClick(pane.checkBox("a"), Qt::LeftButton);
    EXPECT_EQ(app->performance().selectedTasks(), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(pane.runButton()->text(), "Run 2 Tasks");

    // A fresh, closed gate holds the run, so the spinner and the disabled button can be seen
    // mid-run; opening the gate lets it finish.
    maintenance->runGate = {};
    QTest::mouseClick(pane.runButton(), Qt::LeftButton, {},
                      pane.runButton()->capsuleRect().center().toPoint());
    EXPECT_TRUE(pane.spinner()->isVisible());
    EXPECT_FALSE(pane.runButton()->isEnabled());
    maintenance->runGate.open();
    ASSERT_TRUE(waitUntil([&] { return !app->performance().running(); }));
    testsupport::drain();
    EXPECT_FALSE(pane.spinner()->isVisible());
    ASSERT_TRUE(pane.resultText("a"));
    EXPECT_EQ(pane.resultText("a")->text(), "Done");
    // A success shows "Done" in the keep colour, and a failure shows its error output in the
    // discard colour.
    EXPECT_EQ(pane.resultText("a")->currentColor(), palette::keep.resolve());
    ASSERT_TRUE(pane.resultText("b"));
    EXPECT_EQ(pane.resultText("b")->text(), "stuck");
    EXPECT_EQ(pane.resultText("b")->currentColor(), palette::discard.resolve());
    // c was not checked, so it has no result row.
    EXPECT_FALSE(pane.resultText("c"));
}

// A new task table keeps the row of each task still in it, shown anew: the box the keyboard is
// on keeps it. Rows of tasks that went go; a new task gets a row, and Check All reaches it.
TEST_F(MaintenanceScreenTest, ANewTaskTableKeepsTheRowsOfTheTasksStillThere) {
    MaintenancePane pane(app->performance());
    testsupport::prepare(pane, {700, 500});
    // The pane must be the active window for keyboard focus to take.
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(pane.isActiveWindow());
    const QPointer<QCheckBox> b = pane.checkBox("b");
    ASSERT_FALSE(b.isNull());
    b->setFocus(Qt::TabFocusReason);
    // Space on b adds it to the already checked a.
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(app->performance().selectedTasks(), (std::set<std::string>{"a", "b"}));

    // The new table drops a, renames b and adds d, which cannot run here.
    maintenance->table = {task("b", false, "true"), task("d", false, "true")};
    maintenance->table[0].title = "Task b, renamed";
    maintenance->table[1].unavailable = "Needs a tool that is not installed.";
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    testsupport::drain();
    ASSERT_FALSE(b.isNull());
    // b keeps the same check box widget, the focus, its check and a name updated to the new title.
    EXPECT_EQ(pane.checkBox("b"), b.data());
    EXPECT_EQ(QApplication::focusWidget(), b.data());
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(b->accessibleName(), "Task b, renamed");
    EXPECT_FALSE(pane.checkBox("a"));
    ASSERT_TRUE(pane.checkBox("d"));
    EXPECT_FALSE(pane.checkBox("d")->isEnabled());
    // Only b stays selected, because a has left the table.
    EXPECT_EQ(pane.runButton()->text(), "Run 1 Tasks");

    // Check All takes the tasks that can run here, Uncheck All clears them.
    QTest::mouseClick(pane.checkAll()->uncheckAllButton(), Qt::LeftButton);
    EXPECT_TRUE(app->performance().selectedTasks().empty());
    QTest::mouseClick(pane.checkAll()->checkAllButton(), Qt::LeftButton);
    EXPECT_EQ(app->performance().selectedTasks(), std::set<std::string>{"b"});
    // Once every task that can run is checked, Check All is disabled.
    EXPECT_FALSE(pane.checkAll()->checkAllButton()->isEnabled());
}

// The picker writes the model's tab; each tab gets a pane made afresh; the first showing loads.
TEST_F(MaintenanceScreenTest, TabsSwitchPanesAndTheFirstShowingLoads) {
    PerformanceScreen screen(*app);
    testsupport::prepare(screen, {820, 620});
    // Showing the screen is enough to start the first load.
    ASSERT_TRUE(waitUntil([&] { return app->performance().loaded(); }));
    EXPECT_TRUE(qobject_cast<MaintenancePane*>(screen.pane()));

    // Segment 2 sets the model's tab to launchItems, and the pane is replaced by a launch items
    // pane.
    QTest::mouseClick(screen.picker()->segment(2), Qt::LeftButton);
    EXPECT_EQ(app->performance().tab(), PerformanceModel::Tab::launchItems);
    EXPECT_TRUE(qobject_cast<LaunchItemsPane*>(screen.pane()));
    QTest::mouseClick(screen.picker()->segment(0), Qt::LeftButton);
    EXPECT_TRUE(qobject_cast<MaintenancePane*>(screen.pane()));
    EXPECT_TRUE(screen.picker()->segment(0)->isChecked());
}

class LaunchScreenTest : public ::testing::Test {
protected:
    LaunchScreenTest() {
        using Domain = ferrow::LaunchItem::Domain;
        // One item in each domain; the user agent points to a program that does not exist.
        launch->items = {item("org.example.gone", Domain::userAgent, "/nonexistent/tool"),
                         item("com.vendor.agent", Domain::globalAgent),
                         item("net.example.daemon", Domain::globalDaemon)};
        EngineServices engines = EngineServices::standard();
        engines.maintenance = launch;
        app = fixture.make(engines);
    }
    AppFixture fixture;
    std::shared_ptr<ScriptedLaunch> launch = std::make_shared<ScriptedLaunch>();
    std::unique_ptr<AppModel> app;
};

TEST_F(LaunchScreenTest, ListsSectionsWithTheBrokenBanner) {
    LaunchItemsPane pane(*app);
    testsupport::prepare(pane, {700, 500});
    // Before the load there are no sections and the banner is hidden.
    EXPECT_TRUE(pane.sectionTitles().isEmpty());
    EXPECT_FALSE(pane.banner()->isVisible());

    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    EXPECT_EQ(pane.sectionTitles(),
              (QStringList{"Your startup items", "Startup items for all users",
                           "System services · asks for your password"}));
    // The banner counts the one item whose program is gone, and only that item gets a Remove
    // button.
    EXPECT_TRUE(pane.banner()->isVisible());
    EXPECT_EQ(pane.bannerText()->text(),
              "1 item points to a program that no longer exists. It can be removed safely.");
    EXPECT_TRUE(pane.removeButton("/launch/org.example.gone.plist"));
    EXPECT_FALSE(pane.removeButton("/launch/com.vendor.agent.plist"));
}

// A refused switch leaves the switch as loaded and shows the reason in the footer; a later
// successful change clears it and the reloaded item shows its new state.
TEST_F(LaunchScreenTest, SwitchFailureShowsInTheFooterUntilAChangeWorks) {
    LaunchItemsPane pane(*app);
    testsupport::prepare(pane, {700, 500});
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    const std::string daemon = "/launch/net.example.daemon.plist";
    ASSERT_TRUE(pane.toggle(daemon));
    EXPECT_TRUE(pane.toggle(daemon)->isChecked());

    // The failure is set before the click, so the system refuses this request.
    launch->switchFailure = "The administrator password prompt was cancelled.";
    QTest::mouseClick(pane.toggle(daemon), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return pane.error().has_value(); }));
    EXPECT_EQ(pane.footerText()->text(), "The administrator password prompt was cancelled.");
    EXPECT_EQ(pane.footerText()->currentColor(), palette::discard.resolve());
    // A refusal leaves the switch checked as loaded, with the reason in the discard colour.
    EXPECT_TRUE(pane.toggle(daemon)->isChecked());

    // Clearing the failure lets the next request succeed; the reloaded item shows off and the
    // footer returns to ink2.
    launch->switchFailure.reset();
    QTest::mouseClick(pane.toggle(daemon), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !pane.error().has_value(); }));
    EXPECT_FALSE(pane.toggle(daemon)->isChecked());
    EXPECT_EQ(launch->switches.back(), std::make_pair(std::string("net.example.daemon"), false));
    EXPECT_EQ(pane.footerText()->currentColor(), palette::ink2.resolve());
}

// A unit's running state shows beside its switch, in words; a job its service manager says
// nothing about shows none.
TEST_F(LaunchScreenTest, AUnitsRunningStateShowsBesideItsSwitch) {
    // "failed" shows as Failed and "active" as Running; the agent with no state shows no state
    // word.
    launch->items[0].runningState = "failed";
    launch->items[2].runningState = "active";
    LaunchItemsPane pane(*app);
    testsupport::prepare(pane, {700, 500});
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    // Collects the text of every TextView in the switch's row.
    const auto texts = [&](const std::string& id) {
        QStringList found;
        for (const TextView* view : pane.toggle(id)->parentWidget()->findChildren<TextView*>()) {
            found << view->text();
        }
        return found;
    };
    // Only these words count as a shown state; labels and other texts are filtered out.
    const QStringList states{"Running", "Failed", "Not running", "Starting", "Stopping"};
    const auto stateOf = [&](const std::string& id) {
        QStringList shown;
        for (const QString& text : texts(id)) {
            if (states.contains(text)) {
                shown << text;
            }
        }
        return shown;
    };
    EXPECT_EQ(stateOf("/launch/net.example.daemon.plist"), QStringList{"Running"});
    EXPECT_EQ(stateOf("/launch/org.example.gone.plist"), QStringList{"Failed"});
    EXPECT_TRUE(stateOf("/launch/com.vendor.agent.plist").isEmpty());
}

// Without the administrator prompt (pkexec) the background daemons cannot be switched: their
// section says why and their switches do nothing; the user's own items switch as before.
TEST_F(LaunchScreenTest, WithoutThePromptTheDaemonsCannotBeSwitchedAndSayWhy) {
    const ferrow::testsupport::TempDir dir;
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    // No administrator backend, and pkexec points to a path in the temporary folder that is never
    // created.
    environment.adminBackend.reset();
    environment.commands["pkexec"] = dir / "no-pkexec";
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));
    const QString reason =
        QStringLiteral("Needs the administrator prompt (pkexec), which is not installed.");

    LaunchItemsPane pane(*app);
    testsupport::prepare(pane, {700, 500});
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    EXPECT_EQ(pane.sectionTitles(),
              (QStringList{"Your startup items", "Startup items for all users",
                           "System services · " + reason}));
    Toggle* daemon = pane.toggle("/launch/net.example.daemon.plist");
    ASSERT_TRUE(daemon);
    EXPECT_FALSE(daemon->isEnabled());
    EXPECT_EQ(daemon->toolTip(), reason);
    // Clicking the disabled switch sends nothing to the engine and leaves it checked.
    QTest::mouseClick(daemon, Qt::LeftButton);
    testsupport::drain();
    EXPECT_TRUE(launch->switches.empty());
    EXPECT_TRUE(daemon->isChecked());

    Toggle* agent = pane.toggle("/launch/org.example.gone.plist");
    ASSERT_TRUE(agent);
    // The user's own agent still switches through the engine.
    QTest::mouseClick(agent, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !launch->switches.empty(); }));
    EXPECT_EQ(launch->switches.back(), std::make_pair(std::string("org.example.gone"), false));
    // The switch's answer (the list loaded again) reaches the pane before the pane goes.
    ASSERT_TRUE(waitUntil([&] { return !agent->isChecked(); }));
    testsupport::drain();
}

// A switch that cannot work on this desktop is shown off-limits with the reason: the system's
// services without polkit's authority, the user's own units without their service manager;
// autostart entries need neither. Buses that cannot be reached tell nothing, so nothing is held
// back on their account.
TEST_F(LaunchScreenTest, SwitchesThatCannotWorkHereAreUnavailableAndSayWhy) {
    using Domain = ferrow::LaunchItem::Domain;
    using Source = ferrow::LaunchItem::Source;
    // A user unit and a system service from systemd, and an autostart entry that needs neither
    // service.
    ferrow::LaunchItem unit = item("sync.service", Domain::userAgent, "/bin/true");
    unit.source = Source::systemd;
    ferrow::LaunchItem entry = item("todo", Domain::userAgent, "/bin/true");
    entry.source = Source::autostart;
    ferrow::LaunchItem service = item("printer.service", Domain::globalDaemon, "/bin/true");
    service.source = Source::systemd;
    launch->items = {unit, entry, service};
    const QString noAuthority = QString::fromLatin1(ferrow::platform::serviceReason::authority);
    const QString noManager = QString::fromLatin1(ferrow::platform::serviceReason::userServices);

    struct Case {
        const char* what;
        bool buses;
        bool running;
        QString unitReason;    // empty: the switch works
        QString serviceReason; // empty: the switch works
    };
    // With buses up but no names owned, the unit gets the user services reason and the service the
    // authority reason. With polkit and systemd owning their names, both switch. With no reachable
    // bus, nothing is known, so neither is held back.
    const Case cases[] = {
        {"no service runs", true, false, noManager, noAuthority},
        {"the services run", true, true, {}, {}},
        {"the buses cannot be reached", false, false, {}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const ferrow::testsupport::TempDir dir;
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.adminBackend.reset();
        // An executable pkexec script that exits 126 is written, so pkexec is present in this
        // environment and does not cause the daemons' refusal.
        ferrow::testsupport::writeFile(dir / "pkexec", "#!/bin/sh\nexit 126\n");
        ::chmod((dir / "pkexec").c_str(), 0755);
        environment.commands["pkexec"] = dir / "pkexec";
        std::optional<ferrow::testsupport::PrivateBus> session;
        std::optional<ferrow::testsupport::PrivateBus> system;
        if (each.buses) {
            session.emplace();
            system.emplace();
            environment.sessionBusAddress = session->address().toStdString();
            environment.systemBusAddress = system->address().toStdString();
        } else {
            // Addresses that point at paths where no bus listens.
            environment.sessionBusAddress = "unix:path=" + (dir / "no-session-bus");
            environment.systemBusAddress = "unix:path=" + (dir / "no-system-bus");
        }
        std::vector<QString> owners;
        if (each.running) {
            const auto own = [&](const QString& address, const QString& name) {
                // Each owner gets its own named connection, "owner-0" then "owner-1", so
                // registering the second name does not reuse the first connection.
                const QString connection = QStringLiteral("owner-%1").arg(owners.size());
                QDBusConnection bus = QDBusConnection::connectToBus(address, connection);
                EXPECT_TRUE(bus.registerService(name)) << name.toStdString();
                owners.push_back(connection);
            };
            own(system->address(), QStringLiteral("org.freedesktop.PolicyKit1"));
            own(session->address(), QStringLiteral("org.freedesktop.systemd1"));
        }
        {
            // In its own block, so the pane goes before the environment is restored and both go
            // before the owners disconnect.
            const ferrow::platform::ScopedEnvironment scope(std::move(environment));
            LaunchItemsPane pane(*app);
            testsupport::prepare(pane, {700, 500});
            ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
            const auto expectSwitch = [&](const std::string& id, const QString& reason) {
                Toggle* toggle = pane.toggle(id);
                ASSERT_TRUE(toggle) << id;
                EXPECT_EQ(toggle->isEnabled(), reason.isEmpty()) << id;
                if (!reason.isEmpty()) {
                    EXPECT_EQ(toggle->toolTip(), reason) << id;
                }
            };
            expectSwitch(unit.url, each.unitReason);
            expectSwitch(entry.url, {});
            expectSwitch(service.url, each.serviceReason);
            testsupport::drain();
        }
        // The owners' connections are closed only after the pane has finished with the buses.
        for (const QString& connection : owners) {
            QDBusConnection::disconnectFromBus(connection);
        }
    }
}

// A reload shows each item in the row it had: the switch turned from the keyboard keeps the
// keyboard and shows the new state. An item that went loses its row and its section; a new one
// gets a row.
TEST_F(LaunchScreenTest, AReloadKeepsEachItemsRowAndTheKeyboardOnIt) {
    LaunchItemsPane pane(*app);
    testsupport::prepare(pane, {700, 500});
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(pane.isActiveWindow());
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    const std::string gone = "/launch/org.example.gone.plist";
    testsupport::drain(); // the rows show, as the user sees them before pressing
    const QPointer<Toggle> agent = pane.toggle(gone);
    ASSERT_FALSE(agent.isNull());
    EXPECT_TRUE(agent->isChecked());
    agent->setFocus(Qt::TabFocusReason);
    QTest::keyClick(agent, Qt::Key_Space);
    // Waits on the row found by path, which must be the same row as before the switch.
    ASSERT_TRUE(waitUntil([&] { return pane.toggle(gone) && !pane.toggle(gone)->isChecked(); }));
    testsupport::drain();
    EXPECT_EQ(launch->switches.back(), std::make_pair(std::string("org.example.gone"), false));
    ASSERT_FALSE(agent.isNull());
    EXPECT_EQ(pane.toggle(gone), agent.data());
    EXPECT_EQ(QApplication::focusWidget(), agent.data());

    // The daemon is the last item, so dropping it removes the system services' section as well.
    launch->items.pop_back(); // the daemon
    launch->items.push_back(item("org.example.fresh", ferrow::LaunchItem::Domain::userAgent));
    // The new item is active, so its row shows Running; it gets a Remove button but is not shown
    // as broken.
    launch->items.back().runningState = "active";
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    testsupport::drain();
    EXPECT_EQ(pane.toggle(gone), agent.data());
    EXPECT_FALSE(pane.toggle("/launch/net.example.daemon.plist"));
    EXPECT_EQ(pane.sectionTitles(),
              (QStringList{"Your startup items", "Startup items for all users"}));
    const std::string fresh = "/launch/org.example.fresh.plist";
    ASSERT_TRUE(pane.removeButton(fresh));
    EXPECT_TRUE(pane.toggle(fresh)->isChecked());
    QStringList freshTexts;
    for (const TextView* view : pane.row(fresh)->findChildren<TextView*>()) {
        if (view->isVisibleTo(pane.row(fresh))) {
            freshTexts << view->text();
        }
    }
    EXPECT_TRUE(freshTexts.contains("Running"));
    EXPECT_FALSE(freshTexts.contains("Broken"));
}

// However a switch is pressed (the mouse, Space, the accessibility bus's toggle), it asks the
// system once for the other state and shows what the system then holds: off after a change that
// worked, still on after a refusal.
TEST_F(LaunchScreenTest, EveryWayOfPressingASwitchTakesOnePathToTheSystem) {
    struct Way {
        const char* name;
        std::function<void(Toggle&)> press;
    };
    // Three ways of pressing the same switch, each tried with a refused and a successful request.
    const std::vector<Way> ways{
        {"mouse", [](Toggle& toggle) { QTest::mouseClick(&toggle, Qt::LeftButton); }},
        {"Space",
         [](Toggle& toggle) {
             toggle.setFocus(Qt::TabFocusReason);
             QTest::keyClick(&toggle, Qt::Key_Space);
         }},
        {"accessibility",
         [](Toggle& toggle) {
             // Presses through the accessibility bus's toggle action, which the switch must list
             // among its actions.
             QAccessibleActionInterface* actions =
                 QAccessible::queryAccessibleInterface(&toggle)->actionInterface();
             ASSERT_NE(actions, nullptr);
             ASSERT_TRUE(
                 actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
             actions->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    const std::string gone = "/launch/org.example.gone.plist";
    for (const Way& way : ways) {
        for (const bool refused : {true, false}) {
            const std::string where = std::string(way.name) + (refused ? ", refused" : ", done");
            // The item starts on, with no recorded request and a failure only for the refused
            // pass; each pass builds a fresh pane.
            launch->items[0].isDisabled = false;
            launch->switches.clear();
            launch->switchFailure =
                refused ? std::optional<std::string>("The prompt was cancelled.") : std::nullopt;
            LaunchItemsPane pane(*app);
            testsupport::prepare(pane, {700, 500});
            QApplication::setActiveWindow(&pane);
            ASSERT_TRUE(testsupport::waitFor(app->performance().load())) << where;
            Toggle* toggle = pane.toggle(gone);
            ASSERT_NE(toggle, nullptr) << where;
            way.press(*toggle);
            ASSERT_TRUE(waitUntil([&] {
                // A refusal shows as a footer error; a success shows as the switch turned off.
                return refused ? pane.error().has_value()
                               : pane.toggle(gone) != nullptr && !pane.toggle(gone)->isChecked();
            })) << where;
            testsupport::drain();
            // Every way sends exactly one request, to turn the item off.
            EXPECT_EQ(launch->switches,
                      (std::vector<std::pair<std::string, bool>>{{"org.example.gone", false}}))
                << where;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(pane.toggle(gone));
            EXPECT_EQ(node->role(), QAccessible::CheckBox) << where;
            EXPECT_TRUE(node->state().checkable) << where;
            // The switch and its accessible state stay checked after a refusal and are unchecked
            // after a success.
            EXPECT_EQ(pane.toggle(gone)->isChecked(), refused) << where;
            EXPECT_EQ(node->state().checked, refused) << where;
        }
    }
}

// Each switch and Remove button is named after the item it acts on; Space acts only on a switch in
// sight: on one scrolled out of view it brings the switch into view, and the next Space switches.
TEST_F(LaunchScreenTest, SwitchesAreNamedAndSpaceActsOnlyOnASwitchInSight) {
    LaunchItemsPane pane(*app);
    // 160 pixels high, so the list must scroll.
    testsupport::prepare(pane, {700, 160});
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(testsupport::waitFor(app->performance().load()));
    QStringList names;
    for (const auto& listed : launch->items) {
        const QString name = pane.toggle(listed.id())->accessibleName();
        EXPECT_TRUE(name.contains(QString::fromStdString(listed.label))) << name.toStdString();
        names << name;
    }
    names.removeDuplicates();
    // After duplicates are removed the count still equals the number of items, so every switch has
    // its own name.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(launch->items.size()));
    EXPECT_EQ(pane.removeButton("/launch/org.example.gone.plist")->accessibleName(),
              "Remove " + pane.toggle("/launch/org.example.gone.plist")->accessibleName());

    const std::string daemon = "/launch/net.example.daemon.plist";
    Toggle* toggle = pane.toggle(daemon);
    toggle->setFocus(Qt::TabFocusReason);
    auto* area = pane.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // Pending layout requests are processed so the scroll bar's range is set before its maximum is
    // read.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the list must scroll for this test";
    // Scrolling to the top takes the last switch, the daemon's, out of sight while it keeps the
    // focus.
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_TRUE(toggle->hasFocus());
    ASSERT_TRUE(toggle->visibleRegion().isEmpty()) << "the switch must be out of sight";

    // The first Space only scrolls the switch into view and sends nothing.
    QTest::keyClick(toggle, Qt::Key_Space);
    testsupport::drain();
    EXPECT_TRUE(launch->switches.empty());
    EXPECT_FALSE(toggle->visibleRegion().isEmpty());

    // With the switch now in sight, a second Space sends the request to turn it off.
    QTest::keyClick(toggle, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !launch->switches.empty(); }));
    EXPECT_EQ(launch->switches.back(), std::make_pair(std::string("net.example.daemon"), false));
    ASSERT_TRUE(waitUntil([&] { return !pane.toggle(daemon)->isChecked(); }));
    testsupport::drain();
}

} // namespace
} // namespace brimvale

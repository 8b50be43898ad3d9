// The tray panel's contents over captured /proc and /sys folders, the manual clock and the test
// home's Trash: the gauges' figures, the CPU history line, the startup disk, the Trash row,
// sampling only while open, and where each button leads.
#include "ShellTestSupport.h"

#include "WidgetProbe.h"
#include "app/support/Waiting.h"
#include "core/ByteFormat.h"
#include "design/progress/BusySpinner.h"
#include "design/progress/StorageBar.h"
#include "design/style/Palette.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "models/modules/StatsMonitor.h"
#include "platform/Environment.h"
#include "screens/performance/MenuBarRunningApps.h"
#include "shell/platform/WindowPresence.h"
#include "shell/tray/MenuBarView.h"
#include "shell/tray/PanelDiskRow.h"
#include "shell/tray/PanelGauges.h"
#include "shell/tray/PanelTexts.h"
#include "shell/tray/PanelTrashRow.h"
#include "shell/tray/Sparkline.h"
#include "shell/tray/TrayHost.h"
#include "shell/window/MainWindow.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brimvale {
namespace {

using namespace testsupport;
namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A machine captured as files: /proc's counters and figures, /sys's power supplies and /etc's
// name, with a clock the test moves. Counters only grow, as the kernel's do.
class CapturedMachine {
public:
    CapturedMachine() : environment_(withRoots()), scope_(environment_) {
        write(etc() / "machine-info", "PRETTY_HOSTNAME=\"Studio\"\n");
        write(proc() / "uptime", "93784.51 120000.00\n"); // 1 day, 2 hours, 3 minutes
        write(proc() / "pressure" / "memory", "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
                                              "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
        setMemory(16'000'000, 8'000'000);
        addTicks(0, 0);
        addTraffic(0, 0);
    }

    fs::path proc() const { return fs::path(root_.path()) / "proc"; }
    fs::path sys() const { return fs::path(root_.path()) / "sys"; }
    fs::path etc() const { return fs::path(root_.path()) / "etc"; }

    // The next sample's CPU load: busy ticks of a hundred thousand.
    void addTicks(std::uint64_t busy, std::uint64_t idle) {
        busy_ += busy;
        idle_ += idle;
        write(proc() / "stat",
              "cpu  " + std::to_string(busy_) + " 0 0 " + std::to_string(idle_) + " 0 0 0 0\n");
    }
    void setCPU(double share) {
        const auto busy = static_cast<std::uint64_t>(share * 100'000 + 0.5);
        addTicks(busy, 100'000 - busy);
    }
    void setMemory(std::int64_t totalKiB, std::int64_t usedKiB) {
        write(proc() / "meminfo", "MemTotal: " + std::to_string(totalKiB) + " kB\nMemAvailable: " +
                                      std::to_string(totalKiB - usedKiB) + " kB\n");
    }
    void setPressure(double someAvg10) {
        write(proc() / "pressure" / "memory",
              "some avg10=" + std::to_string(someAvg10) + " avg60=0.00 avg300=0.00 total=0\n" +
                  "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
    }
    void addTraffic(std::uint64_t received, std::uint64_t sent) {
        rx_ += received;
        tx_ += sent;
        const std::string counters = " 0 0 0 0 0 0 0 ";
        write(proc() / "net" / "dev", "Inter-|   Receive\n face |bytes\n"
                                      "    lo: 999999" +
                                          counters + "999999" + counters + "\n" +
                                          "  eth0: " + std::to_string(rx_) + counters +
                                          std::to_string(tx_) + counters + "\n");
    }
    // A system battery in microwatt-hours, or none.
    void setBattery(std::int64_t design, std::int64_t full, std::int64_t now,
                    const std::string& status, int cycles) {
        const fs::path battery = sys() / "class" / "power_supply" / "BAT0";
        write(battery / "type", "Battery\n");
        write(battery / "energy_full_design", std::to_string(design) + "\n");
        write(battery / "energy_full", std::to_string(full) + "\n");
        write(battery / "energy_now", std::to_string(now) + "\n");
        write(battery / "status", status + "\n");
        write(battery / "cycle_count", std::to_string(cycles) + "\n");
    }
    void removeBattery() { fs::remove_all(sys() / "class" / "power_supply" / "BAT0"); }
    void advanceClock(std::chrono::milliseconds step) { *now_ += step; }

private:
    ferrow::platform::Environment withRoots() {
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.procRoot = proc().string();
        environment.sysRoot = sys().string();
        environment.etcRoot = etc().string();
        environment.now = [now = now_] { return *now; };
        return environment;
    }

    ferrow::testsupport::TempDir root_;
    std::shared_ptr<std::chrono::system_clock::time_point> now_ =
        std::make_shared<std::chrono::system_clock::time_point>(
            std::chrono::sys_days(std::chrono::year(2026) / 3 / 2));
    std::uint64_t busy_ = 1000, idle_ = 9000, rx_ = 0, tx_ = 0;
    ferrow::platform::Environment environment_;
    ferrow::platform::ScopedEnvironment scope_;
};

// The real junk scan, with one more file found when the test names one.
class JunkWithExtra final : public JunkEngine {
public:
    std::string extra;
    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        auto results = real_->scan(options, progress, stop);
        if (!extra.empty()) {
            ferrow::JunkRuleResult found;
            found.rule.id = "extra";
            found.items.push_back({.url = extra,
                                   .name = fs::path(extra).filename().string(),
                                   .size = static_cast<std::int64_t>(fs::file_size(extra)),
                                   .ruleID = "extra"});
            results.push_back(std::move(found));
        }
        return results;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        return real_->clean(items, title);
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

EngineServices withJunk(std::shared_ptr<JunkEngine> junk) {
    EngineServices engines = EngineServices::standard();
    engines.junk = std::move(junk);
    return engines;
}

// The panel in its popup frame over the captured machine; nothing sampled until it opens.
struct PanelFixture {
    AppFixture app;
    CapturedMachine machine;
    std::shared_ptr<JunkWithExtra> junk = std::make_shared<JunkWithExtra>();
    std::unique_ptr<AppModel> model = app.make(withJunk(junk));
    std::unique_ptr<MenuBarPanel> panel = std::make_unique<MenuBarPanel>(*model);

    MenuBarView& view() const { return *panel->view(); }
    PanelGauges& gauges() const { return *view().gauges(); }
    void open() const {
        panel->popUpAt(QRect());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // The next sample, two seconds on.
    void tick() {
        machine.advanceClock(std::chrono::seconds(2));
        app.scheduler.advance(StatsMonitor::samplingInterval);
    }
    ~PanelFixture() {
        panel.reset();
        drain();
    }
};

std::string bytes(std::int64_t count) {
    return ferrow::bytesString(count);
}

TEST(MenuBarPanel, BeforeTheFirstSampleShowsTheNameAndEverythingButTheGauges) {
    PanelFixture fixture;
    MenuBarView& view = fixture.view();
    EXPECT_EQ(view.width(), 320);
    EXPECT_EQ(view.nameText()->text(), "Studio");
    EXPECT_TRUE(view.uptimeText()->isHidden());
    EXPECT_TRUE(view.gauges()->isHidden());
    EXPECT_TRUE(view.diskRow()->isHidden());
    EXPECT_FALSE(view.runningApps()->isHidden());
    EXPECT_FALSE(view.trashRow()->isHidden());
    EXPECT_EQ(view.openButton()->text(), "Open Brimvale");
    EXPECT_EQ(view.smartScanButton()->text(), "Smart Scan");
    EXPECT_EQ(view.settingsButton()->text(), "Settings\u2026");
    EXPECT_EQ(view.quitButton()->text(), "Quit");

    fixture.open();
    EXPECT_TRUE(view.gauges()->isVisible());
    EXPECT_TRUE(view.diskRow()->isVisible());
    EXPECT_EQ(view.uptimeText()->text(), "up 1d 2h");
    // The panel grew to hold them and keeps its width.
    EXPECT_GE(fixture.panel->height(), view.sizeHint().height());
    EXPECT_EQ(fixture.panel->width(), 320);
}

// Off screen no compositor runs, as on an X display without one: the panel asks for no
// translucent window, and its corners take the panel's colour instead of showing black.
TEST(MenuBarPanel, CornersTakeThePanelsColourWhereNothingBlendsWindows) {
    PanelFixture fixture;
    fixture.open();
    EXPECT_FALSE(fixture.panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(fixture.panel->isTranslucent());
    const QImage image = fixture.panel->grab().toImage();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        const QColor pixel = image.pixelColor(corner);
        EXPECT_EQ(pixel.alpha(), 255) << corner.x() << "," << corner.y();
        EXPECT_PRED3(colorsClose, pixel, palette::canvas.resolve(), 2);
    }
}

// Each sample's figures as the gauges write them: CPU truncated, memory rounded half away from
// zero, rates truncated to whole bytes, the battery's charge, health and charging mark.
TEST(MenuBarPanel, GaugesShowEachSampleWithTheirRounding) {
    PanelFixture fixture;
    fixture.machine.setBattery(100'000'000, 87'900'000, 70'320'000, "Charging", 412);
    fixture.open();
    PanelGauges& gauges = fixture.gauges();
    // A new monitor's first sample has no earlier counters.
    EXPECT_EQ(gauges.cpuCell()->valueText()->text(), "0%");
    EXPECT_EQ(gauges.networkCell()->valueText()->text(),
              "↓ " + QString::fromStdString(bytes(0)) + "/s");
    EXPECT_EQ(gauges.memoryCell()->valueText()->text(),
              "50% · " + QString::fromStdString(bytes(8'000'000LL * 1024)));
    EXPECT_EQ(gauges.memoryCell()->titleText()->text(), "Memory");
    EXPECT_EQ(gauges.pressureText()->text(), "Pressure normal");
    EXPECT_EQ(gauges.memoryBar()->tint(), palette::amber);
    EXPECT_DOUBLE_EQ(gauges.memoryBar()->fraction(), 0.5);
    EXPECT_EQ(gauges.powerCell()->titleText()->text(), "Battery");
    EXPECT_EQ(gauges.powerCell()->valueText()->text(), "80% \u26A1\uFE0E");
    EXPECT_EQ(gauges.powerDetailText()->text(), "Health 87% · 412 cycles");

    struct Step {
        double cpu;
        std::int64_t totalKiB, usedKiB;
        QString cpuText, memoryPercent;
    };
    for (const Step& step : {Step{0.999, 8000, 1000, "99%", "13"}, // 12.5 % rounds up
                             Step{1.0, 1000, 4, "100%", "0"},      // 0.4 %
                             Step{0.25, 0, 0, "25%", "0"}}) {      // no total
        fixture.machine.setCPU(step.cpu);
        fixture.machine.setMemory(step.totalKiB, step.usedKiB);
        fixture.machine.addTraffic(3000, 3);
        fixture.tick();
        EXPECT_EQ(gauges.cpuCell()->valueText()->text(), step.cpuText) << step.cpu;
        EXPECT_EQ(gauges.memoryCell()->valueText()->text(),
                  step.memoryPercent + "% · " + QString::fromStdString(bytes(step.usedKiB * 1024)));
        // 1500 bytes a second down, 1.5 up shown as 1.
        EXPECT_EQ(gauges.networkCell()->valueText()->text(),
                  "↓ " + QString::fromStdString(bytes(1500)) + "/s");
        EXPECT_EQ(gauges.uploadText()->text(), "↑ " + QString::fromStdString(bytes(1)) + "/s");
    }
    EXPECT_DOUBLE_EQ(gauges.memoryBar()->fraction(), 0.0); // no total: out of 1 byte, empty

    // Memory under pressure turns the bar red; plugged in but not charging shows no mark; a
    // machine without a battery reads as connected.
    fixture.machine.setMemory(1000, 900);
    fixture.machine.setPressure(40);
    fixture.machine.setBattery(100'000'000, 87'900'000, 70'320'000, "Not charging", 412);
    fixture.tick();
    EXPECT_EQ(gauges.memoryBar()->tint(), palette::discard);
    EXPECT_DOUBLE_EQ(gauges.memoryBar()->fraction(), 0.9);
    EXPECT_EQ(gauges.pressureText()->text(), "Pressure warning");
    EXPECT_EQ(gauges.powerCell()->valueText()->text(), "80%");
    fixture.machine.removeBattery();
    fixture.tick();
    EXPECT_EQ(gauges.powerCell()->titleText()->text(), "Power");
    EXPECT_EQ(gauges.powerCell()->valueText()->text(), "Connected");
    EXPECT_EQ(gauges.powerDetailText()->text(), "No battery");
}

TEST(MenuBarPanel, TextsOfFiguresTheSamplerRarelyGives) {
    ferrow::BatteryInfo battery;
    battery.percent = 80;
    battery.cycleCount = 3;
    for (const auto& [design, max, health] :
         {std::tuple{0, 500, "0"}, std::tuple{1000, 1200, "100"}, std::tuple{1000, 879, "87"}}) {
        battery.designCapacity = design;
        battery.maxCapacity = max;
        EXPECT_EQ(panelTexts::batteryDetail(battery),
                  QStringLiteral("Health %1% · 3 cycles").arg(QLatin1String(health)));
    }
    for (const auto& [seconds, text] :
         {std::pair{0.0, "0h"}, std::pair{3599.9, "0h"}, std::pair{7200.0, "2h"},
          std::pair{172'800.0, "2d"}, std::pair{273'600.0, "3d 4h"}, std::pair{-5.0, "0h"}}) {
        EXPECT_EQ(panelTexts::uptime(seconds), text) << seconds;
    }
    EXPECT_EQ(panelTexts::downloadRate(-3), "↓ " + QString::fromStdString(bytes(0)) + "/s");
    EXPECT_EQ(panelTexts::downloadRate(1e30),
              "↓ " + QString::fromStdString(bytes(std::numeric_limits<std::int64_t>::max())) +
                  "/s");
}

// The history line follows the monitor's last thirty CPU values, oldest at the left, scaled to
// the busiest of them.
TEST(MenuBarPanel, SparklineDrawsTheKeptHistory) {
    PanelFixture fixture;
    fixture.open();
    Sparkline& line = *fixture.gauges().sparkline();
    EXPECT_EQ(line.values(), std::vector<double>{0.0});
    EXPECT_EQ(line.height(), 18);
    for (int i = 1; i <= 30; ++i) {
        fixture.machine.setCPU(i / 100.0);
        fixture.tick();
    }
    ASSERT_EQ(line.values().size(), 30u); // the first, 0, has gone
    EXPECT_DOUBLE_EQ(line.values().front(), 0.01);
    EXPECT_DOUBLE_EQ(line.values().back(), 0.30);
    const std::deque<double>& history = fixture.view().stats().cpuHistory();
    EXPECT_EQ(line.values(), std::vector<double>(history.begin(), history.end()));

    const auto points = Sparkline::points(line.values(), QSizeF(line.size()));
    ASSERT_EQ(points.size(), 30u);
    EXPECT_DOUBLE_EQ(points.front().x(), 0);
    EXPECT_DOUBLE_EQ(points.back().x(), line.width());
    EXPECT_NEAR(points.back().y(), 0, 1e-9); // the peak touches the top
    EXPECT_NEAR(points.front().y(), 18 * (1 - 1.0 / 30), 1e-9);

    // Drawn in amber: the newest point, at the top right, is painted.
    const QImage image = grab(line);
    bool amber = false;
    for (int x = line.width() - 3; x < line.width(); ++x) {
        amber = amber || colorsClose(image.pixelColor(x, 0), palette::amber.resolve(), 60);
    }
    EXPECT_TRUE(amber);
}

TEST(MenuBarPanel, SparklineScalesToAtLeastFivePercent) {
    const QSizeF box(100, 18);
    EXPECT_TRUE(Sparkline::points({}, box).empty());
    EXPECT_TRUE(Sparkline::points({0.5}, box).empty());
    // Zeros lie on the bottom edge.
    for (const QPointF& point : Sparkline::points({0, 0, 0}, box)) {
        EXPECT_DOUBLE_EQ(point.y(), 18);
    }
    // Below 5 % the values are drawn against 5 %: 0.025 halfway.
    const auto low = Sparkline::points({0.025, 0.0}, box);
    EXPECT_DOUBLE_EQ(low[0].y(), 9);
    EXPECT_DOUBLE_EQ(low[1].x(), 100);
}

// The startup disk of the panel's own sample, with the junk of the last Cleanup scan at the
// end of the used space.
TEST(MenuBarPanel, DiskRowShowsUsedSpaceAndJunk) {
    PanelFixture fixture;
    fixture.open();
    PanelDiskRow& row = *fixture.view().diskRow();
    const ferrow::DiskInfo disk = fixture.view().stats().sample()->disk;
    EXPECT_EQ(row.freeText()->text(), QString::fromStdString(bytes(disk.available)) + " free");
    EXPECT_TRUE(row.junkText()->isHidden()); // no scan yet

    // A Cleanup scan that finds a file names its total at once, without a new sample.
    fixture.junk->extra = fixture.app.home.file("Downloads/setup.iso", 50'000);
    waitFor(fixture.model->cleanup().scan());
    const std::int64_t junk = fixture.model->cleanup().totalSize();
    ASSERT_GE(junk, 50'000);
    EXPECT_FALSE(row.junkText()->isHidden());
    EXPECT_EQ(row.junkText()->text(),
              QString::fromStdString(bytes(junk)) + " of junk found in the last scan");

    const ferrow::DiskInfo figures{1'000'000, 400'000};
    row.setFigures(figures, 100'000);
    EXPECT_FALSE(row.junkText()->isHidden());
    EXPECT_EQ(row.junkText()->text(),
              QString::fromStdString(bytes(100'000)) + " of junk found in the last scan");
    EXPECT_EQ(row.freeText()->text(), QString::fromStdString(bytes(400'000)) + " free");
    // Used 60 %: grey for the 50 % that is not junk, amber for the 10 % that is.
    const QImage image = grab(*row.bar());
    const qreal width = row.bar()->width();
    const qreal middle = row.bar()->height() / 2.0;
    EXPECT_TRUE(
        colorsClose(pixelAt(image, {width * 0.25, middle}), palette::neutralSegment.resolve(), 30));
    EXPECT_TRUE(colorsClose(pixelAt(image, {width * 0.55, middle}), palette::amber.resolve(), 30));
    EXPECT_TRUE(colorsClose(pixelAt(image, {width * 0.8, middle}), palette::sunk.resolve(), 30));

    // Junk beyond the used space: the grey segment takes no width.
    row.setFigures(figures, 700'000);
    const QImage over = grab(*row.bar());
    EXPECT_TRUE(colorsClose(pixelAt(over, {width * 0.2, middle}), palette::amber.resolve(), 30));
    row.setFigures(figures, 0);
    EXPECT_TRUE(row.junkText()->isHidden());
}

// A Trash engine whose measurement the test sets: unknown, or a count and size.
class SetTrash final : public TrashEngine {
public:
    std::optional<ferrow::TrashBin::Summary> answer;
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token) override { return answer; }
    Result<ferrow::CleanOutcome> empty() override { return real_->empty(); }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        return real_->trash(items, title);
    }
    int putBack(const std::string& id) override { return real_->putBack(id); }
    std::vector<ferrow::CleanRecord> history() override { return real_->history(); }

private:
    std::shared_ptr<TrashEngine> real_ = TrashEngine::standard();
};

TEST(MenuBarPanel, TrashRowFollowsTheSummary) {
    AppFixture app;
    auto trash = std::make_shared<SetTrash>();
    EngineServices engines = EngineServices::standard();
    engines.trash = trash;
    auto model = app.make(engines);
    PanelTrashRow row(*model);
    struct Case {
        std::optional<ferrow::TrashBin::Summary> summary;
        QString symbol, status;
        bool enabled;
    };
    const QString size = QString::fromStdString(bytes(4096));
    for (const Case& c :
         {Case{std::nullopt, "trash.fill", "Size unknown", true},
          Case{ferrow::TrashBin::Summary{4096, 1}, "trash.fill", size + " · 1 item", true},
          Case{ferrow::TrashBin::Summary{4096, 2}, "trash.fill", size + " · 2 items", true},
          Case{ferrow::TrashBin::Summary{0, 0}, "trash", "Empty", false}}) {
        trash->answer = c.summary;
        waitFor(model->refreshTrash());
        EXPECT_EQ(row.icon()->name(), c.symbol) << c.status.toStdString();
        EXPECT_EQ(row.statusText()->text(), c.status);
        EXPECT_EQ(row.emptyButton()->isEnabled(), c.enabled) << c.status.toStdString();
        EXPECT_TRUE(row.spinner()->isHidden());
    }
}

// The real Trash of the test home: one item, then emptied through the panel's button after the
// question; disabled with the spinner while emptying.
TEST(MenuBarPanel, EmptyAsksThenEmptiesTheTrash) {
    PanelFixture fixture;
    fixture.app.trashNewFile("Downloads/old.bin", 3000, "Cleanup");
    int asked = 0;
    fixture.model->setHooks({[&](const QString&, const QString&) { return ++asked > 1; }, {}});
    fixture.open();
    PanelTrashRow& row = *fixture.view().trashRow();
    // Opening measured the Trash.
    ASSERT_TRUE(waitUntil([&] { return fixture.model->trash().has_value(); }));
    EXPECT_EQ(row.statusText()->text(),
              QString::fromStdString(bytes(fixture.model->trash()->size)) + " · 1 item");

    QTest::mouseClick(row.emptyButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1); // declined: nothing happens
    EXPECT_FALSE(fixture.model->isEmptyingTrash());
    EXPECT_EQ(fixture.app.home.trashContents().size(), 1u);

    QTest::mouseClick(row.emptyButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(fixture.model->isEmptyingTrash());
    EXPECT_FALSE(row.emptyButton()->isEnabled());
    EXPECT_TRUE(row.spinner()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !fixture.model->isEmptyingTrash(); }));
    ASSERT_TRUE(waitUntil([&] { return row.statusText()->text() == "Empty"; }));
    EXPECT_FALSE(row.emptyButton()->isEnabled());
    EXPECT_FALSE(row.spinner()->isVisible());
    EXPECT_EQ(row.icon()->name(), "trash");
    EXPECT_TRUE(fixture.app.home.trashContents().empty());
}

// Opening takes a sample at once, starts both monitors and measures the Trash; closing stops
// both; again and again, in balance, with the figures kept while closed.
TEST(MenuBarPanel, SamplesOnlyWhileOpen) {
    PanelFixture fixture;
    RunningAppsMonitor& apps = fixture.model->runningApps();
    StatsMonitor& stats = fixture.view().stats();
    fixture.app.scheduler.advance(10'000);
    EXPECT_FALSE(stats.sample().has_value());
    EXPECT_EQ(apps.users(), 0);

    std::size_t history = 0;
    for (int opening = 1; opening <= 3; ++opening) {
        fixture.open();
        ++history; // a sample at once
        EXPECT_TRUE(stats.isSampling());
        EXPECT_EQ(apps.users(), 1);
        EXPECT_TRUE(apps.isSampling());
        EXPECT_EQ(stats.cpuHistory().size(), history);
        fixture.tick();
        ++history;
        EXPECT_EQ(stats.cpuHistory().size(), history);

        fixture.panel->close();
        EXPECT_FALSE(fixture.panel->isVisible());
        EXPECT_FALSE(stats.isSampling());
        EXPECT_EQ(apps.users(), 0);
        EXPECT_FALSE(apps.isSampling());
        fixture.app.scheduler.advance(20'000);
        EXPECT_EQ(stats.cpuHistory().size(), history);
        EXPECT_TRUE(stats.sample().has_value());
    }

    // Each opening measures the Trash again.
    fixture.app.trashNewFile("Downloads/a.bin", 1000, "Cleanup");
    fixture.open();
    ASSERT_TRUE(
        waitUntil([&] { return fixture.model->trash() && fixture.model->trash()->count == 1; }));
    fixture.panel->close();
    drain();
}

// Every button of the panel reaches the main window through the delegate, or ends the
// application; the tray's panel opens and closes with clicks on the icon.
TEST(MenuBarPanel, ButtonsReachTheMainWindow) {
    AppFixture app;
    CapturedMachine machine;
    app.prefs->set(QStringLiteral("onboarded"), true);
    app.prefs->set(QStringLiteral("keepRunning"), true);
    app.prefs->set(QStringLiteral("showMenuBar"), true);
    auto model = app.make();
    AppShell delegate(*model, AppShell::Options{[] { return true; }, true});
    delegate.start();
    TrayHost* tray = delegate.tray();
    ASSERT_NE(tray, nullptr);
    tray->togglePanel();
    MenuBarPanel* panel = tray->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    MenuBarView& view = *panel->view();

    // The window closed: the application lives in the tray alone.
    QPointer<MainWindow> window = delegate.mainWindow();
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    ASSERT_EQ(WindowPresence::instance().presence(), WindowPresence::Presence::trayOnly);
    model->setSelection(Module::photos);

    view.openButton()->click();
    ASSERT_NE(delegate.mainWindow(), nullptr);
    EXPECT_TRUE(delegate.mainWindow()->isVisible());
    EXPECT_EQ(WindowPresence::instance().presence(), WindowPresence::Presence::windowed);
    EXPECT_EQ(model->selection(), Module::photos); // left as it was

    view.settingsButton()->click();
    EXPECT_EQ(model->selection(), Module::settings);
    window = delegate.mainWindow();
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    view.smartScanButton()->click();
    EXPECT_EQ(model->selection(), Module::smartScan);
    EXPECT_FALSE(model->smartPhase().isIdle()); // the run started
    model->stopSmartScan();
    ASSERT_NE(delegate.mainWindow(), nullptr);
    EXPECT_TRUE(delegate.mainWindow()->isVisible());

    QSignalSpy quit(&delegate, &AppShell::terminateRequested);
    view.quitButton()->click();
    EXPECT_EQ(quit.count(), 1);

    // A click on the icon closes the open panel and stops its sampling; the next opens the
    // same panel again.
    if (!panel->isVisible()) {
        tray->togglePanel();
    }
    ASSERT_TRUE(panel->isVisible());
    tray->togglePanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view.stats().isSampling());
    EXPECT_EQ(model->runningApps().users(), 0);
    tray->togglePanel();
    EXPECT_EQ(tray->panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(view.stats().isSampling());
    panel->close();
}

} // namespace
} // namespace brimvale

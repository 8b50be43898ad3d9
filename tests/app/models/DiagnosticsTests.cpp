// Diagnostics stay on this computer: crash reports written by a helper process that really
// crashes, only while sharing is on; the analytics switch follows the same setting.
#include "models/Prefs.h"
#include "models/system/CrashRecorder.h"
#include "models/system/Telemetry.h"

#include "app/support/TemporarySettings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ferrow::testsupport::TempDir;

// Pairs the argument passed to the helper with the reason text the report must contain.
struct CrashCase {
    const char* kind;
    const char* reason; // what the report names
};

// Each test instance gets its own TempDir, so reports from one crash kind never show up in another
// kind's listing.
class CrashReportTest : public ::testing::TestWithParam<CrashCase> {
protected:
    // Runs the helper with sharing on or off; the reports it left.
    QStringList crashWith(bool share) {
        // With sharing on, the file holds only the section header, so shareDiagnostics is absent
        // and the registered default applies.
        const std::string settings = folder_ / "settings.ini";
        ferrow::testsupport::writeFile(settings, share ? "[General]\n"
                                                       : "[General]\nshareDiagnostics=false\n");
        QProcess helper;
        // The arguments follow the helper's usage: data folder, settings file, crash kind.
        helper.start(
            QStringLiteral(BRIMVALE_CRASH_HELPER),
            {dataFolder(), QString::fromStdString(settings), QString::fromLatin1(GetParam().kind)});
        // If the 30-second wait times out, only this expectation fails, and the folder is still
        // listed afterwards.
        EXPECT_TRUE(helper.waitForFinished(30'000));
        // The helper must end by crashing, not by exiting. Its stderr is printed if it does not.
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().data();
        // Lists files only, sorted by name. If no crashes folder exists, the list is empty.
        return QDir(dataFolder() + QStringLiteral("/crashes")).entryList(QDir::Files, QDir::Name);
    }

    QString dataFolder() const { return QString::fromStdString(folder_ / "data/Brimvale"); }

    TempDir folder_;
};

TEST_P(CrashReportTest, WritesOneReportOnlyWhileSharing) {
    // Both runs share one data folder, and the sharing-off run comes first. Exactly one file after
    // the second run therefore shows that the first run wrote none.
    EXPECT_TRUE(crashWith(false).isEmpty());

    const QStringList reports = crashWith(true);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.front().startsWith(QStringLiteral("crash-")));
    EXPECT_TRUE(reports.front().endsWith(QStringLiteral(".txt")));
    QFile report(dataFolder() + QStringLiteral("/crashes/") + reports.front());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    // A report opens with the application name and a version beginning "0.".
    EXPECT_TRUE(text.startsWith(QStringLiteral("Brimvale 0."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("reason: ") + QLatin1String(GetParam().reason)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("frames:\n"))) << text.toStdString();
}

// The lambda names each instance after its kind, for example ".../segv".
INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashReportTest,
    ::testing::Values(CrashCase{"abort", "SIGABRT"}, CrashCase{"segv", "SIGSEGV"},
                      CrashCase{"exception",
                                "uncaught exception: std::runtime_error: the disk walked away"}),
    [](const auto& testCase) { return std::string(testCase.param.kind); });

// Each start() re-reads the given settings. Then setCollection switches analytics and the crash
// recorder together at runtime, with no new start().
TEST(TelemetryTest, CollectionFollowsTheSharingSetting) {
    const testsupport::TemporarySettings off("[General]\nshareDiagnostics=false\n");
    telemetry::start(*off.prefs());
    EXPECT_FALSE(UsageAnalytics::shared().isCollectionEnabled());
    EXPECT_FALSE(crashRecorder::isEnabled());

    // Absent means the registered default: on.
    const testsupport::TemporarySettings fresh;
    telemetry::start(*fresh.prefs());
    EXPECT_TRUE(UsageAnalytics::shared().isCollectionEnabled());
    EXPECT_TRUE(crashRecorder::isEnabled());

    telemetry::setCollection(false);
    EXPECT_FALSE(UsageAnalytics::shared().isCollectionEnabled());
    EXPECT_FALSE(crashRecorder::isEnabled());
}

} // namespace
} // namespace brimvale

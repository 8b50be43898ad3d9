// The real program, started off screen in the test home, paints its window and ends by itself
// (the start-up measurement run) whatever the home's desktop files are: a pipe where the
// user-dirs file belongs once held the start for ever before any window showed.
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ProgramStart, WindowPaintsWithAPipeWhereTheUserDirsFileBelongs) {
    const std::string home = ferrow::testsupport::testHome();
    const ferrow::testsupport::NamedPipe pipe(home + "/.config/user-dirs.dirs");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test process's HOME and XDG folders already point into the test home. No session bus:
    // nothing of the real session is reached.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + QString::fromStdString(home) +
                           QStringLiteral("/no-session-bus"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRIMVALE_PROGRAM), {QStringLiteral("--report-first-paint")});
    const bool ended = program.waitForFinished(60'000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "no window painted: " << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().contains("painted"));
}

} // namespace
} // namespace brimvale

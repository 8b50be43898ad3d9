// The program's command line: what each argument list asks for, and the real program answering
// every option its help lists, and a mistyped one, on a terminal without any display.
#include "shell/CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

struct ParseCase {
    const char* name;
    QStringList arguments;
    CommandLine::Action action;
    QString screenshotFile;
    bool reportFirstPaint;
    bool showsUsage;
};

// Each case passes the listed arguments after a program name, the way argv arrives, and checks the
// action, both probe fields and whether the text carries the usage.
TEST(CommandLineTest, ReadsEachArgumentList) {
    using Action = CommandLine::Action;
    // The two screenshot spellings give the same file. Qt's own options still mean a window run.
    // An empty or missing screenshot name and any bare positional argument are refused. The
    // version prints text without the usage.
    const std::vector<ParseCase> cases{
        {"nothing", {}, Action::openWindow, {}, false, false},
        {"screenshot joined",
         {"--screenshot=/tmp/shot.png"},
         Action::openWindow,
         "/tmp/shot.png",
         false,
         false},
        {"screenshot apart",
         {"--screenshot", "/tmp/shot.png"},
         Action::openWindow,
         "/tmp/shot.png",
         false,
         false},
        {"first paint", {"--report-first-paint"}, Action::openWindow, {}, true, false},
        {"both probes",
         {"--report-first-paint", "--screenshot=a.png"},
         Action::openWindow,
         "a.png",
         true,
         false},
        {"Qt's own options",
         {"-platform", "offscreen", "-style=fusion", "-reverse"},
         Action::openWindow,
         {},
         false,
         false},
        {"help", {"--help"}, Action::printText, {}, false, true},
        {"help with Qt's options", {"--help-all"}, Action::printText, {}, false, true},
        {"short help", {"-h"}, Action::printText, {}, false, true},
        {"version", {"--version"}, Action::printText, {}, false, false},
        {"unknown option", {"--bogus"}, Action::refuse, {}, false, true},
        {"empty screenshot name", {"--screenshot="}, Action::refuse, {}, false, true},
        {"screenshot without name", {"--screenshot"}, Action::refuse, {}, false, true},
        {"stray argument", {"/home/someone"}, Action::refuse, {}, false, true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The leading "brimvale" takes argv's first slot, so only the case's own arguments are
        // read as options.
        const CommandLine read =
            parseCommandLine(QStringList{QStringLiteral("brimvale")} + c.arguments);
        EXPECT_EQ(read.action, c.action);
        EXPECT_EQ(read.probe.screenshotFile, c.screenshotFile);
        EXPECT_EQ(read.probe.reportFirstPaint, c.reportFirstPaint);
        // Help and refusals carry the usage; a window run has nothing to print.
        EXPECT_EQ(read.text.contains(QStringLiteral("--screenshot <file>")), c.showsUsage);
    }
}

// The refusal text must name the offending option and must place it ahead of the usage block.
TEST(CommandLineTest, RefusalNamesWhatIsWrongBeforeTheUsage) {
    const CommandLine bogus =
        parseCommandLine({QStringLiteral("brimvale"), QStringLiteral("--frobnicate")});
    ASSERT_EQ(bogus.action, CommandLine::Action::refuse);
    EXPECT_TRUE(bogus.text.contains(QStringLiteral("frobnicate")));
    // indexOf returns -1 for a missing string, so this also fails if the usage line is absent. The
    // contains check above rules out -1 on the left.
    EXPECT_LT(bogus.text.indexOf(QStringLiteral("frobnicate")),
              bogus.text.indexOf(QStringLiteral("--screenshot")));
    // Qt's options are taken but are not ours to explain.
    EXPECT_FALSE(bogus.text.contains(QStringLiteral("platform")));
}

// A window run finds no display only where Qt would abort for want of one.
TEST(CommandLineTest, WindowRunWithoutAnyDisplayIsToldWhy) {
    // The variables are the whole environment the check sees. When missing is true, the reason
    // should name DISPLAY.
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> variables;
        bool missing;
    };
    const std::vector<Case> cases{
        {"nothing set", {}, {}, true},
        {"empty variables", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
        {"screenshot, nothing set", {"--screenshot=a.png"}, {}, true},
        {"X display", {}, {{"DISPLAY", ":0"}}, false},
        {"Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"plug-in in the environment", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"plug-in on the command line", {"-platform", "offscreen"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default QProcessEnvironment is empty, so the test runner's own DISPLAY or platform
        // settings cannot leak into any case.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.variables) {
            environment.insert(name, value);
        }
        const CommandLine read =
            parseCommandLine(QStringList{QStringLiteral("brimvale")} + c.arguments);
        // missingDisplayReason is only meaningful for window runs, so every case here must parse
        // as one.
        ASSERT_EQ(read.action, CommandLine::Action::openWindow);
        const QString reason = missingDisplayReason(read, environment);
        // A case with a display or a platform plug-in passes as long as its reason does not
        // mention DISPLAY, for example an empty reason.
        EXPECT_EQ(reason.contains(QStringLiteral("DISPLAY")), c.missing) << reason.toStdString();
    }
}

// The real program in an environment with no display at all.
struct ProgramRun {
    // The defaults of -1 and CrashExit survive only when the program did not finish in time, so a
    // hang fails every status assertion.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& arguments) {
    // The program inherits the test's environment minus the three variables that could give it a
    // display or pick a platform plug-in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRIMVALE_PROGRAM), arguments);
    ProgramRun run;
    // After 30000 ms the process is killed and reaped, so it does not outlive the test. The run
    // goes back with its defaults.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    // Both streams are read only after the process ended, so the whole output is there.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLineProgramTest, HelpPrintsTheOptionsWithoutADisplay) {
    // Every help spelling lists the four options on standard output, says nothing on standard
    // error and exits 0.
    for (const char* option : {"--help", "-h", "--help-all"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = runProgram({QString::fromLatin1(option)});
        ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const char* listed :
             {"--help", "--version", "--screenshot <file>", "--report-first-paint"}) {
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(listed))) << listed;
        }
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // Only --help-all is expected to also list Qt's own options, such as -platform.
    const ProgramRun all = runProgram({QStringLiteral("--help-all")});
    EXPECT_TRUE(all.out.contains(QStringLiteral("-platform <value>"))) << all.out.toStdString();
}

// Each option the help lists, taken from the help itself, answers without a display: a text and
// status 0, or for one that opens the window, why it cannot and status 1; never an abort.
TEST(CommandLineProgramTest, EveryListedOptionAnswersWithoutADisplay) {
    const ProgramRun help = runProgram({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    // "  -h, --help, --help-all" lines list the names; "<file>" marks a value.
    const QRegularExpression optionLine(QStringLiteral("^  (-[^ ].*?)(?:  |$)"),
                                        QRegularExpression::MultilineOption);
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::set<QString> tried;
    for (auto match = optionLine.globalMatch(help.out); match.hasNext();) {
        const QString names = match.next().captured(1);
        // A "<" in the captured names marks an option that takes a value. Every name on that line
        // is then run with the scratch file as a separate argument.
        const bool takesValue = names.contains(QLatin1Char('<'));
        for (QString name : names.split(QStringLiteral(", "))) {
            name = name.section(QLatin1Char(' '), 0, 0);
            SCOPED_TRACE(name.toStdString());
            tried.insert(name);
            const QString shot = scratch.filePath(QStringLiteral("shot.png"));
            const ProgramRun run =
                runProgram(takesValue ? QStringList{name, shot} : QStringList{name});
            ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
            // Exit 0 means the option printed text. Any other status must be 1, with the "No
            // display" explanation and no screenshot written.
            if (run.exitCode == 0) {
                EXPECT_FALSE(run.out.isEmpty());
            } else {
                EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
                EXPECT_TRUE(run.err.contains(QStringLiteral("No display")))
                    << run.err.toStdString();
                EXPECT_FALSE(QFile::exists(shot));
            }
        }
    }
    // The help was read: its own options are among those tried.
    for (const char* expected :
         {"--help-all", "--version", "--screenshot", "--report-first-paint"}) {
        EXPECT_TRUE(tried.count(QString::fromLatin1(expected))) << expected;
    }
}

TEST(CommandLineProgramTest, VersionPrintsNameAndVersionWithoutADisplay) {
    const ProgramRun run = runProgram({QStringLiteral("--version")});
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    // BRIMVALE_EXPECTED_VERSION is joined to the literal at compile time. The output must be
    // exactly the name, one space, the version and a newline.
    EXPECT_EQ(run.out, QStringLiteral("Brimvale " BRIMVALE_EXPECTED_VERSION "\n"));
}

TEST(CommandLineProgramTest, UnknownOptionPrintsUsageAndExitsTwoWithoutAWindow) {
    // The three cases are an unknown option, an empty screenshot value and a probe option followed
    // by a stray argument. The last one shows that a refusal wins over a window run.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("--screenshot=")},
          QStringList{QStringLiteral("--report-first-paint"), QStringLiteral("stray")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runProgram(arguments);
        // A window attempt without a display would abort instead.
        ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
        // Exit status 2 sets a refusal apart from help (0) and a window run without a display (1).
        // The usage goes to standard error, and standard output stays empty.
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage:"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
} // namespace brimvale

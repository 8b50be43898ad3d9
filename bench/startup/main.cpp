// bench-startup [runs]: starts the application and a minimal Qt Widgets window alternately, each
// with --report-first-paint, and reports the median time from process start to the first painted
// window and the resident memory at that moment. Runs under the current QT_QPA_PLATFORM (offscreen
// when unset) in a temporary home whose settings say the first run is over.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double milliseconds = 0;
    long long rss = 0;
};

// Starts the program with --report-first-paint and times it until its first output line arrives;
// fails when a read waits more than 30 s or that output does not start with "painted".
bool runOnce(const QString& program, const QProcessEnvironment& environment, Sample& sample) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments({QStringLiteral("--report-first-paint")});
    QElapsedTimer timer;
    timer.start();
    process.start();
    QByteArray output;
    // Standard output can arrive in several pieces, so it is gathered until a newline shows the
    // report is whole.
    while (!output.contains('\n')) {
        if (!process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                         qPrintable(process.errorString()));
            return false;
        }
        output += process.readAllStandardOutput();
    }
    // Taken as soon as the line arrives, so the time covers process start up to the first paint
    // but not the shutdown.
    sample.milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int at = output.indexOf("rss=");
    // "painted rss=52428800\n" gives 52428800; without "rss=" the resident size is 0.
    sample.rss = at < 0 ? 0 : output.mid(at + 4).trimmed().toLongLong();
    // Waits up to 10 s for the exit so the next run does not overlap this one; the result is not
    // checked.
    process.waitForFinished(10000);
    return output.startsWith("painted");
}

// Sorts a copy and takes the element at size / 2, so an even count gives the upper middle, e.g.
// {1, 2, 3, 4} gives 3; 0 when empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A missing argument gives 10 runs; zero, negative or non-numeric text gives 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir home;
    // The settings file sits where XDG_CONFIG_HOME, set below, points, so the application reads it
    // from the temporary home.
    QDir(home.path()).mkpath(QStringLiteral("config/Brimvale"));
    QFile settings(home.filePath(QStringLiteral("config/Brimvale/Brimvale.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[General]\nonboarded=true\n") < 0) {
        std::fprintf(stderr, "Cannot prepare the temporary settings\n");
        return 1;
    }
    settings.close();
    // Starts from this process's environment and moves HOME and all four XDG folders into the
    // temporary home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    struct Subject {
        const char* name;
        QString program;
        std::vector<double> times;
        std::vector<double> rss;
    };
    std::vector<Subject> subjects{
        {"minimal Qt Widgets window", QStringLiteral(MINIMAL_WINDOW), {}, {}},
        {"Brimvale", QStringLiteral(BRIMVALE_APP), {}, {}}};
    // One warm-up run each, then alternate so both see the same machine load.
    for (int run = -1; run < runs; ++run) {
        for (auto& subject : subjects) {
            Sample sample;
            if (!runOnce(subject.program, environment, sample)) {
                std::fprintf(stderr, "%s did not report its first paint\n", subject.name);
                return 1;
            }
            // Run -1 is the warm-up and is not recorded; resident bytes are kept as decimal
            // megabytes.
            if (run >= 0) {
                subject.times.push_back(sample.milliseconds);
                subject.rss.push_back(static_cast<double>(sample.rss) / 1e6);
            }
        }
    }
    QTextStream out(stdout);
    out << "platform " << environment.value(QStringLiteral("QT_QPA_PLATFORM")) << ", " << runs
        << " runs each (median)\n";
    for (const auto& subject : subjects) {
        out << subject.name << ": first paint " << QString::number(median(subject.times), 'f', 1)
            << " ms, resident " << QString::number(median(subject.rss), 'f', 1) << " MB\n";
    }
    // The application's median over the minimal window's, e.g. 300 ms against 200 ms gives 1.50.
    const double ratio = median(subjects[1].times) / median(subjects[0].times);
    out << "time ratio " << QString::number(ratio, 'f', 2) << " (goal at most 1.50), resident "
        << QString::number(median(subjects[1].rss), 'f', 1) << " MB (goal at most 120 MB)\n";
    return 0;
}

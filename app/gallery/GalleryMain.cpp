// Renders every registered page of the interface in light and dark to PNG files, for a person to
// look at: ui-gallery <folder>.
#include "design/look/ApplicationLook.h"
#include "design/style/Motion.h"
#include "gallery/Registry.h"
#include "gallery/Render.h"
#include "translations/Translations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <vector>

int main(int argc, char** argv) {
    // If no display platform is chosen, the offscreen one is used so the gallery runs without a
    // screen; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList arguments = QApplication::arguments();
    // Exactly one argument, the output folder, is accepted; anything else exits with code 2.
    if (arguments.size() != 2) {
        err << "usage: ui-gallery <folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // mkpath also succeeds when the folder already exists. A failure exits with 1 before any page
    // is built.
    if (!QDir().mkpath(folder.absolutePath())) {
        err << "Cannot create the folder " << folder.absolutePath() << "\n";
        return 1;
    }
    brimvale::translations::install();
    brimvale::applyApplicationLook();
    // Set before the pages are registered and rendered.
    brimvale::Motion::setEnabled(false);

    brimvale::gallery::Registry registry;
    brimvale::gallery::addAllPages(registry);

    struct Rendered {
        QString file;
        QImage image;
    };
    // Every picture is rendered first and kept in memory, and only then are all of them written,
    // so renderMs measures rendering without file writing.
    std::vector<Rendered> images;
    images.reserve(registry.pages().size() * 2);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    // BRIMVALE_GALLERY_TIMES=1 prints the time of each picture.
    const bool perPage = qEnvironmentVariableIsSet("BRIMVALE_GALLERY_TIMES");
    QElapsedTimer pageTimer;
    pageTimer.start();
    // BRIMVALE_GALLERY_ONLY=<text> renders only the pages whose name holds the text;
    // BRIMVALE_GALLERY_SMALLEST=1 lays the screens out as the smallest window holds them.
    const QString only = qEnvironmentVariable("BRIMVALE_GALLERY_ONLY");
    const bool smallest = qEnvironmentVariableIsSet("BRIMVALE_GALLERY_SMALLEST");
    for (const auto& page : registry.pages()) {
        // An unset variable gives an empty string, which every name contains, so then all pages
        // render.
        if (!page.name.contains(only)) {
            continue;
        }
        // The smallest window size is the last entry of windowSizes.
        const QSize size =
            smallest ? brimvale::gallery::sizeIn(page, brimvale::gallery::windowSizes.back())
                     : page.size;
        for (const bool dark : {false, true}) {
            images.push_back(
                {page.name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")),
                 brimvale::gallery::render(page, size, dark)});
            if (perPage) {
                // The time since the previous picture, in microseconds.
                err << images.back().file << ": " << pageTimer.nsecsElapsed() / 1000 << " us\n";
                pageTimer.restart();
            }
        }
    }
    const qint64 renderMs = timer.elapsed();
    const qint64 cpuMs = (std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
    int failures = 0;
    for (const auto& rendered : images) {
        // A failed write is reported and counted, and the remaining files are still written.
        if (!rendered.image.save(folder.filePath(rendered.file))) {
            err << "Cannot write " << folder.filePath(rendered.file) << "\n";
            ++failures;
        }
    }
    // The page count is of all registered pages; the image count shows how many were rendered when
    // a filter is set.
    out << "Rendered " << registry.pages().size() << " pages in light and dark (" << images.size()
        << " images) in " << renderMs << " ms (" << cpuMs << " ms of processor time); written to "
        << folder.absolutePath() << "\n";
    // Exits with 1 if any file could not be written.
    return failures == 0 ? 0 : 1;
}

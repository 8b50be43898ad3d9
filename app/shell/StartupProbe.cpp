/*
 * Provides developer probes that end the run once the main window has painted. One saves a
 * full-screen grab and the other prints resident memory. Both leave the event loop with an exit
 * status.
 */
#include "shell/StartupProbe.h"

#include "host/system/KernelFile.h"
#include "platform/log/LogCategories.h"
#include "shell/window/FirstFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace brimvale {

long long residentBytes() {
    const auto text = ferrow::readKernelFile("/proc/self/status");
    if (!text) {
        return 0;
    }
    // Scans the status file's colon-separated fields for VmRSS. An unreadable file, a missing
    // field or an unparseable value all give 0.
    for (const auto& [key, value] : ferrow::colonFields(*text)) {
        if (key == "VmRSS") {
            return ferrow::parseKiBAsBytes(value).value_or(0);
        }
    }
    return 0;
}

void installStartupProbe(QWidget* window, const StartupProbeOptions& options) {
    if (!options.screenshotFile.isEmpty()) {
        // A moment for sheets and late layout to settle.
        afterFirstFrame(
            window,
            [file = options.screenshotFile] {
                QScreen* screen = QGuiApplication::primaryScreen();
                // Window id 0 grabs the whole screen. Having no primary screen counts as a failed
                // save, so the run exits with status 1 and a warning.
                const bool saved = screen != nullptr && screen->grabWindow(0).save(file);
                if (!saved) {
                    qCWarning(ferrow::platform::lcShell).noquote()
                        << "Cannot write the screenshot" << file;
                }
                QCoreApplication::exit(saved ? 0 : 1);
            },
            800);
    }
    if (options.reportFirstPaint) {
        afterFirstFrame(window, [] {
            std::printf("painted rss=%lld\n", residentBytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
}

} // namespace brimvale

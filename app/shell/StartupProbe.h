#pragma once

#include <QString>

class QWidget;

namespace brimvale {

// Developer options of the program (read by the command line), acted on once the main window
// exists.
struct StartupProbeOptions {
    // --screenshot=FILE: saves the screen as a PNG once the window has painted, then quits.
    QString screenshotFile;
    // --report-first-paint: prints "painted rss=<bytes>" when the window first painted, then quits
    // (the start-up benchmark reads it).
    bool reportFirstPaint = false;
};

void installStartupProbe(QWidget* window, const StartupProbeOptions& options);

// The resident memory of this process in bytes (0 when it cannot be read).
long long residentBytes();

} // namespace brimvale

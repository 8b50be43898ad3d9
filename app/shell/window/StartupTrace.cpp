/*
 * Prints elapsed-time marks to stderr, only while an environment variable is set. The clock starts
 * at the first mark, so later figures count from it. watchFirstPaint adds two marks: one at the
 * window's first paint event and one, through afterFirstFrame, once that frame has gone out.
 */
#include "shell/window/StartupTrace.h"

#include "shell/window/FirstFrame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace brimvale::startupTrace {
namespace {

bool enabled() {
    // The variable is read once; setting it later in the run changes nothing.
    static const bool on = std::getenv("BRIMVALE_STARTUP_TRACE") != nullptr;
    return on;
}

class FirstPaintMark : public QObject {
public:
    explicit FirstPaintMark(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            mark("first paint");
            deleteLater();
        }
        // The filter returns false, so the paint event still reaches the window.
        return false;
    }
};

} // namespace

void mark(const char* what) {
    if (!enabled()) {
        return;
    }
    static QElapsedTimer clock;
    // The first mark starts the clock and prints 0.00.
    if (!clock.isValid()) {
        clock.start();
    }
    // Nanoseconds over 1e6 give milliseconds, so 1,500,000 ns prints as 1.50.
    std::fprintf(stderr, "startup %8.2f %s\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
                 what);
}

void watchFirstPaint(QWidget* window) {
    if (enabled() && window != nullptr) {
        new FirstPaintMark(window);
        // Both marks are added only when tracing is on and a window is given.
        afterFirstFrame(window, [] { mark("first frame"); });
    }
}

} // namespace brimvale::startupTrace

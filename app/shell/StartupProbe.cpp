#include "shell/StartupProbe.h"

#include "host/system/KernelFile.h"
#include "models/kit/CallLater.h"
#include "platform/log/LogCategories.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace brimvale {
namespace {

// Waits for the window's first paint, then runs the action once.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, int delayMs, std::function<void()> action)
        : QObject(window), delayMs_(delayMs), action_(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            watched->removeEventFilter(this);
            // After the paint event has been handled and the frame went out.
            callLater(
                this, [this] { action_(); }, delayMs_);
        }
        return false;
    }

private:
    int delayMs_;
    std::function<void()> action_;
    bool fired_ = false;
};

} // namespace

long long residentBytes() {
    const auto text = ferrow::readKernelFile("/proc/self/status");
    if (!text) {
        return 0;
    }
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
        new FirstPaint(window, 800, [file = options.screenshotFile] {
            QScreen* screen = QGuiApplication::primaryScreen();
            const bool saved = screen != nullptr && screen->grabWindow(0).save(file);
            if (!saved) {
                qCWarning(ferrow::platform::lcShell).noquote()
                    << "Cannot write the screenshot" << file;
            }
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    if (options.reportFirstPaint) {
        new FirstPaint(window, 0, [] {
            std::printf("painted rss=%lld\n", residentBytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
}

} // namespace brimvale

#include "shell/window/FirstFrame.h"

#include "models/kit/CallLater.h"

#include <QEvent>
#include <QWidget>

namespace brimvale {
namespace {

// Watches the window for its first paint, then runs the action once; lives as the window's child.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<void()> action, int delayMs)
        : QObject(window), action_(std::move(action)), delayMs_(delayMs) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            watched->removeEventFilter(this);
            // After the paint event has been handled and the frame went out.
            callLater(
                this,
                [this] {
                    action_();
                    deleteLater();
                },
                delayMs_);
        }
        return false;
    }

private:
    std::function<void()> action_;
    int delayMs_;
    bool fired_ = false;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> action, int delayMs) {
    new FirstFrame(window, std::move(action), delayMs);
}

} // namespace brimvale

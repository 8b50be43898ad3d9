#include "models/kit/Scheduler.h"

#include <QPointer>
#include <QTimer>

namespace brimvale {
namespace {

class TimerScheduler final : public Scheduler {
public:
    void after(int milliseconds, QObject* context, std::function<void()> call) override {
        // As `every`: the timer belongs to the context, and it goes once it has fired.
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, context, [timer, call = std::move(call)] {
            timer->deleteLater();
            call();
        });
        timer->start(milliseconds);
    }

    Repeat every(int milliseconds, QObject* context, std::function<void()> call) override {
        // The timer belongs to the context, so it goes with it.
        auto* timer = new QTimer(context);
        timer->setInterval(milliseconds);
        QObject::connect(timer, &QTimer::timeout, context, std::move(call));
        timer->start();
        return Repeat([guard = QPointer<QTimer>(timer)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    }
};

} // namespace

Scheduler& Scheduler::system() {
    static TimerScheduler scheduler;
    return scheduler;
}

} // namespace brimvale

#pragma once

#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/engine/EngineServices.h"
#include "models/kit/ManualScheduler.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace brimvale::gallery {

// A page that shows one screen over an application state of its own (temporary settings, a
// manual scheduler and the given engines), which lives as long as the page; the screen goes
// first when the page is closed.
class AppStatePage : public QWidget {
public:
    explicit AppStatePage(EngineServices engines);
    ~AppStatePage() override;

    AppModel& app() { return *app_; }

protected:
    // Shows the screen, made over app(), as the whole page, in place of the one shown before.
    void place(QWidget* screen);

private:
    QTemporaryDir folder_;
    std::unique_ptr<Prefs> prefs_;
    ManualScheduler scheduler_;
    std::unique_ptr<AppModel> app_;
    QWidget* screen_ = nullptr;
};

// Handles events until the future has finished (a made-up scan run to its end).
template <typename T> void waitFor(const QFuture<T>& future) {
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!watcher.isFinished()) {
        loop.exec();
    }
}

} // namespace brimvale::gallery

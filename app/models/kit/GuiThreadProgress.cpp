#include "models/kit/GuiThreadProgress.h"

#include "models/kit/ThreadHandoff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace brimvale {

ferrow::ProgressHandler
guiThreadProgress(QObject* context, std::function<void(const ferrow::ScanProgress&)> handler) {
    // The weak pointer is made here, on the GUI thread, and only tested there. The application
    // object receives the events: it outlives every worker, whereas the model may not.
    auto shared = std::make_shared<const std::function<void(const ferrow::ScanProgress&)>>(
        std::move(handler));
    QPointer<QObject> guard(context);
    return [shared, guard](const ferrow::ScanProgress& progress) {
        auto report = [shared, guard, progress] {
            handoff::receive(handoff::reports);
            if (guard) {
                (*shared)(progress);
            }
        };
        handoff::send(handoff::reports);
        // Qt owns the slot object; the analyzer takes no system-header call to own one.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(report),
                                  Qt::QueuedConnection);
    };
}

} // namespace brimvale

#include "models/kit/MainActorProgress.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace brimvale {

ferrow::ProgressHandler
mainActorProgress(QObject* context, std::function<void(const ferrow::ScanProgress&)> handler) {
    // The weak pointer is made here, on the GUI thread, and only tested there. The application
    // object receives the events: it outlives every worker, whereas the model may not.
    auto shared = std::make_shared<const std::function<void(const ferrow::ScanProgress&)>>(
        std::move(handler));
    QPointer<QObject> guard(context);
    return [shared, guard](const ferrow::ScanProgress& progress) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared, guard, progress] {
                if (guard) {
                    (*shared)(progress);
                }
            },
            Qt::QueuedConnection);
    };
}

} // namespace brimvale

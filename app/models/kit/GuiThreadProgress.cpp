#include "models/kit/GuiThreadProgress.h"

#include "models/kit/ThreadHandoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>
#include <utility>

namespace brimvale {

namespace {

// One report on its way to the GUI thread. The event is built whole on the reporting thread
// before the hand-off is marked, and only then posted: everything the GUI thread reads of it was
// written ahead of the mark.
class ReportEvent final : public QEvent {
public:
    explicit ReportEvent(std::function<void()> deliver)
        : QEvent(kind()), deliver_(std::move(deliver)) {}

    static QEvent::Type kind() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void deliver() const { deliver_(); }

private:
    std::function<void()> deliver_;
};

// Receives the reports on the GUI thread. The application owns it, so it outlives every worker,
// whereas a model may not.
class ReportDesk final : public QObject {
public:
    using QObject::QObject;

    bool event(QEvent* event) override {
        if (event->type() != ReportEvent::kind()) {
            return QObject::event(event);
        }
        handoff::receive(handoff::reports);
        static_cast<const ReportEvent*>(event)->deliver();
        return true;
    }
};

// Made on the GUI thread the first time a handler is wrapped there.
QObject* reportDesk() {
    static QPointer<ReportDesk> desk;
    if (desk == nullptr) {
        desk = new ReportDesk(QCoreApplication::instance());
    }
    return desk.data();
}

} // namespace

ferrow::ProgressHandler
guiThreadProgress(QObject* context, std::function<void(const ferrow::ScanProgress&)> handler) {
    // The weak pointer is made here, on the GUI thread, and only tested there.
    auto shared = std::make_shared<const std::function<void(const ferrow::ScanProgress&)>>(
        std::move(handler));
    QPointer<QObject> guard(context);
    QObject* desk = reportDesk();
    return [shared, guard, desk](const ferrow::ScanProgress& progress) {
        auto event = std::make_unique<ReportEvent>([shared, guard, progress] {
            if (guard) {
                (*shared)(progress);
            }
        });
        handoff::send(handoff::reports);
        QCoreApplication::postEvent(desk, event.release());
    };
}

} // namespace brimvale

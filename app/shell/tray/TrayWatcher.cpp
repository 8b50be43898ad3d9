/*
 * Keeps the latest answer of the availability callback and emits availabilityChanged only when a
 * new answer differs from it. A repeating timer and owner changes of the StatusNotifier watcher's
 * name on the session bus both run the same check.
 */
#include "shell/tray/TrayWatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace brimvale {

TrayWatcher::TrayWatcher(std::function<bool()> available, std::chrono::milliseconds interval,
                         QObject* parent)
    : QObject(parent), ask_(std::move(available)), available_(ask_()) {
    connect(&timer_, &QTimer::timeout, this, &TrayWatcher::check);
    timer_.start(interval);
    // Without a session bus the watcher never hears anything, and the timer alone tells.
    auto* host = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                         QDBusConnection::sessionBus(),
                                         QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(host, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWatcher::check);
}

void TrayWatcher::check() {
    const bool now = ask_();
    // Only a flip is reported, so several bus notifications that give the same answer emit
    // nothing.
    if (now != available_) {
        available_ = now;
        emit availabilityChanged(now);
    }
}

} // namespace brimvale

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace brimvale {

// Tells when the desktop's tray comes or goes while the application runs: a panel started after
// the application at login, or one that ended. Asks `available` again every `interval`, and at
// once when a StatusNotifier watcher (the tray host of most panels) takes its name on the session
// bus or gives it up.
class TrayWatcher : public QObject {
    Q_OBJECT
public:
    TrayWatcher(std::function<bool()> available, std::chrono::milliseconds interval,
                QObject* parent = nullptr);

    // The answer of the latest check.
    bool available() const { return available_; }

signals:
    // The answer changed since the check before.
    void availabilityChanged(bool available);

private:
    void check();

    std::function<bool()> ask_;
    bool available_;
    QTimer timer_;
};

} // namespace brimvale

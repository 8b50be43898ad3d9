#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <string>

namespace ferrow::platform {

// A connection of its own to one of the environment's buses (`Environment::sessionBusAddress`,
// `systemBusAddress`; when empty, the bus the process finds by itself), closed when the object
// goes, so that no connection outlives the work (nor is read while a short-lived program such as
// the administrator helper ends). Usable from any thread for blocking calls.
class BusConnection {
public:
    enum class Bus { session, system };

    explicit BusConnection(Bus bus);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    QDBusConnection& connection() { return connection_; }
    bool isConnected() const { return connection_.isConnected(); }
    // Calls a method and waits for its reply; a call that fails (an error or no answer) is
    // logged under "brimvale.dbus".
    QDBusMessage call(const QDBusMessage& message, int milliseconds);

private:
    QString name_;
    QDBusConnection connection_;
};

} // namespace ferrow::platform

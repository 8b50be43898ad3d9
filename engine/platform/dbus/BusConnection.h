#pragma once

#include <QDBusConnection>
#include <QString>

#include <string>

namespace ferrow::platform {

// A connection to one of the environment's buses for as long as the object lives. With an
// address configured (`Environment::sessionBusAddress`, `systemBusAddress`) it is a connection
// of its own, closed at the end; otherwise the process's shared connection to that bus. Usable
// from any thread for blocking calls.
class BusConnection {
public:
    enum class Bus { session, system };

    explicit BusConnection(Bus bus);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    QDBusConnection& connection() { return connection_; }
    bool isConnected() const { return connection_.isConnected(); }

private:
    BusConnection(Bus bus, const QString& address);

    QString ownName_; // empty for the shared connection
    QDBusConnection connection_;
};

} // namespace ferrow::platform

#include "platform/dbus/BusConnection.h"

#include "platform/Environment.h"

#include <atomic>

namespace ferrow::platform {
namespace {

QString addressOf(BusConnection::Bus bus) {
    const auto environment = Environment::current();
    return QString::fromStdString(bus == BusConnection::Bus::session
                                      ? environment->sessionBusAddress
                                      : environment->systemBusAddress);
}

QString nextName() {
    static std::atomic<int> connections{0};
    return QStringLiteral("brimvale-bus-%1").arg(connections++);
}

QDBusConnection opened(BusConnection::Bus bus, const QString& address, const QString& name) {
    if (!address.isEmpty()) {
        return QDBusConnection::connectToBus(address, name);
    }
    return bus == BusConnection::Bus::session ? QDBusConnection::sessionBus()
                                              : QDBusConnection::systemBus();
}

} // namespace

BusConnection::BusConnection(Bus bus) : BusConnection(bus, addressOf(bus)) {}

BusConnection::BusConnection(Bus bus, const QString& address)
    : ownName_(address.isEmpty() ? QString() : nextName()),
      connection_(opened(bus, address, ownName_)) {}

BusConnection::~BusConnection() {
    if (!ownName_.isEmpty()) {
        QDBusConnection::disconnectFromBus(ownName_);
    }
}

} // namespace ferrow::platform

/*
 * Each BusConnection opens a privately named Qt D-Bus connection. It goes to the environment's
 * address when one is set, otherwise to Qt's own session or system bus, and it is removed by that
 * name on destruction. `call` blocks for the reply and logs any answer that is not a reply.
 */
#include "platform/dbus/BusConnection.h"

#include "platform/Environment.h"
#include "platform/log/LogCategories.h"

#include <atomic>

namespace ferrow::platform {
namespace {

QString addressOf(BusConnection::Bus bus) {
    const auto environment = Environment::current();
    return QString::fromStdString(bus == BusConnection::Bus::session
                                      ? environment->sessionBusAddress
                                      : environment->systemBusAddress);
}

// The counter is atomic, so objects built on different threads get distinct names
// ("brimvale-bus-0", "brimvale-bus-1"). Qt hands back an existing connection for a name already in
// use, and disconnecting one object would then close the other's.
QString nextName() {
    static std::atomic<int> connections{0};
    return QStringLiteral("brimvale-bus-%1").arg(connections++);
}

QDBusConnection opened(BusConnection::Bus bus, const QString& address, const QString& name) {
    if (!address.isEmpty()) {
        return QDBusConnection::connectToBus(address, name);
    }
    return QDBusConnection::connectToBus(bus == BusConnection::Bus::session
                                             ? QDBusConnection::SessionBus
                                             : QDBusConnection::SystemBus,
                                         name);
}

} // namespace

// `name_` is declared before `connection_`, so it is set first and can be passed to `opened`.
BusConnection::BusConnection(Bus bus)
    : name_(nextName()), connection_(opened(bus, addressOf(bus), name_)) {}

BusConnection::~BusConnection() {
    QDBusConnection::disconnectFromBus(name_);
}

QDBusMessage BusConnection::call(const QDBusMessage& message, int milliseconds) {
    QDBusMessage reply = connection_.call(message, QDBus::Block, milliseconds);
    // An error or a time-out comes back as a message of another type. It is logged, and the
    // message is still returned for the caller to check.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcBus).noquote()
            << message.interface() + QLatin1Char('.') + message.member() << "of"
            << message.service() << "failed:" << reply.errorName() << reply.errorMessage();
    }
    return reply;
}

} // namespace ferrow::platform

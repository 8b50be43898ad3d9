/*
 * Tells whether a well-known name on a bus is owned, can be started on demand, or neither. It asks
 * the bus daemon over a fresh BusConnection, which closes when the function returns. Each daemon
 * call may wait the full `milliseconds`, so one lookup can take up to twice that.
 */
#include "platform/dbus/BusNames.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ferrow::platform {
namespace {

// One call of the bus daemon's own interface; nothing when it did not answer.
std::optional<QVariant> askDaemon(QDBusConnection& connection, const QString& method,
                                  const QVariantList& arguments, int milliseconds) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = connection.call(call, QDBus::Block, milliseconds);
    // A reply with no arguments is treated the same as no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.arguments().front();
}

} // namespace

BusNameState busNameState(BusConnection::Bus bus, const std::string& name, int milliseconds) {
    BusConnection connection(bus);
    if (!connection.isConnected()) {
        return BusNameState::noBus;
    }
    const QString wanted = QString::fromStdString(name);
    const auto owned =
        askDaemon(connection.connection(), QStringLiteral("NameHasOwner"), {wanted}, milliseconds);
    // A failed NameHasOwner call is reported as `noBus`, even though the connection itself was
    // open.
    if (!owned) {
        return BusNameState::noBus;
    }
    if (owned->toBool()) {
        return BusNameState::owned;
    }
    // Only reached when the name has no owner. A failed ListActivatableNames gives `absent`, not
    // `noBus`, and the match is an exact string comparison.
    const auto activatable = askDaemon(connection.connection(),
                                       QStringLiteral("ListActivatableNames"), {}, milliseconds);
    return activatable && activatable->toStringList().contains(wanted) ? BusNameState::activatable
                                                                       : BusNameState::absent;
}

} // namespace ferrow::platform

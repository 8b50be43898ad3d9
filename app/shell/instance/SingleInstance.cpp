#include "shell/instance/SingleInstance.h"

#include "shell/platform/AppIdentity.h"

#include <QDBusMessage>
#include <QString>

namespace brimvale {
namespace {

QString interfaceName() {
    return QStringLiteral("org.freedesktop.Application");
}

QString serviceName() {
    return QString::fromLatin1(appIdentity::id);
}

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

SingleInstance::~SingleInstance() {
    if (owner_) {
        bus_.unregisterService(serviceName());
        bus_.unregisterObject(QString::fromLatin1(objectPath));
    }
}

SingleInstance::Role SingleInstance::claim(int answerTimeoutMs) {
    if (!bus_.isConnected()) {
        return Role::alone;
    }
    const QString service = serviceName();
    const QString path = QString::fromLatin1(objectPath);
    // The object is there before the name is, so that a start that finds the name can call it.
    if (!bus_.registerObject(path, this, QDBusConnection::ExportScriptableSlots)) {
        return Role::alone;
    }
    if (bus_.registerService(service)) {
        owner_ = true;
        return Role::first;
    }
    bus_.unregisterObject(path);

    QDBusMessage activate =
        QDBusMessage::createMethodCall(service, path, interfaceName(), QStringLiteral("Activate"));
    activate << QVariantMap();
    // The owner answers once its event loop runs, which may be a moment after it took the name.
    // The wait goes on with events served, so that nothing of this process stalls meanwhile.
    const QDBusMessage answer = bus_.call(activate, QDBus::BlockWithGui, answerTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Role::handedOver : Role::alone;
}

void SingleInstance::Activate(const QVariantMap& /*platformData*/) {
    emit activationRequested();
}

} // namespace brimvale

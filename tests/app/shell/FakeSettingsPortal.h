#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QPair>

namespace brimvale::testsupport {

// The desktop's settings portal as a test serves it: org.freedesktop.portal.Settings at
// /org/freedesktop/portal/desktop under the name org.freedesktop.portal.Desktop, answering from a
// table of settings. A portal of the older kind knows Read only (with the value in a variant
// within a variant) and answers ReadOne as an unknown method; a key not in the table is
// NotFound, as the real portal says.
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    using Key = QPair<QString, QString>;

    FakeSettingsPortal(QDBusConnection bus, QMap<Key, QVariant> settings, bool older = false)
        : bus_(std::move(bus)), settings_(std::move(settings)), older_(older) {
        registered_ = bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllSignals) &&
                      bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakeSettingsPortal() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    bool isRegistered() const { return registered_; }
    int reads() const { return reads_; }

    // Changes a setting and says so, as the portal does.
    void change(const QString& group, const QString& key, const QVariant& value) {
        settings_[{group, key}] = value;
        emit SettingChanged(group, key, QDBusVariant(value));
    }

public slots:
    QDBusVariant ReadOne(const QString& group, const QString& key) {
        ++reads_;
        if (older_) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
            return {};
        }
        return found(group, key);
    }
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads_;
        const QDBusVariant value = found(group, key);
        return QDBusVariant(QVariant::fromValue(value));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusVariant found(const QString& group, const QString& key) {
        const auto it = settings_.constFind({group, key});
        if (it == settings_.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(*it);
    }

    QDBusConnection bus_;
    QMap<Key, QVariant> settings_;
    bool older_ = false;
    bool registered_ = false;
    int reads_ = 0;
};

} // namespace brimvale::testsupport

#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale::testsupport {

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            ADD_FAILURE() << "dbus-daemon is not installed (package dbus-daemon)";
            return;
        }
        daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
        while (address_.isEmpty() && daemon_.waitForReadyRead(10000)) {
            if (daemon_.canReadLine()) {
                address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
            }
        }
        EXPECT_FALSE(address_.isEmpty()) << daemon_.readAllStandardError().toStdString();
    }
    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

    // A connection of its own, as another process would have.
    QDBusConnection connect(const QString& name) {
        names_ << name;
        QDBusConnection connection = QDBusConnection::connectToBus(address_, name);
        EXPECT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
        return connection;
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace brimvale::testsupport

#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale::testsupport {

// A session bus of the test's own with named connections to it, each as another process would
// have; the connections close before the daemon ends with the test.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return bus_.address(); }

    QDBusConnection connect(const QString& name) {
        names_ << name;
        QDBusConnection connection = QDBusConnection::connectToBus(bus_.address(), name);
        EXPECT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
        return connection;
    }

private:
    ferrow::testsupport::PrivateBus bus_;
    QStringList names_;
};

} // namespace brimvale::testsupport
